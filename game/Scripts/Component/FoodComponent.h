#pragma once
// Food: a room object that characters and animals eat. Released near the mouth of an eater that
// accepts it, it ends (a clone for good; any other food comes back at its first place a few
// seconds later) and raises onEaten with the eater; otherwise it is dropped as any object is.
// Record keys beside the base ones: "foodId", "foodType", "canSynthesis".
#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"
#include "Scripts/Core/NuboEvent.h"

namespace Rindle::Component {

class IEat;

// Raised with the eater.
class FoodEaten : public NuboEvent<IEat*> {};

class FoodComponent : public BaseComponent, public IDragKind {
 public:
  FoodEaten onEaten;

  // Below this distance (x and y) from an eater's mouth the food is offered to it.
  static constexpr float EAT_OFFER_DISTANCE = 0.5f;

  void Init() override;
  void SaveData() override;
  void GetData() override;
  void Reset() override;
  void TouchUp() override;
  // Teardown: the base's listeners and every onEaten listener.
  virtual void RemoveEvent();

 protected:
  void OnDestroy() override;
};

// The food of the rooms.
class CommonFood : public FoodComponent {};

}  // namespace Rindle::Component
