#pragma once
// The art classroom's chameleon, drawn by an armature whose animations are its colours. Each tap
// or drop switches it to the next colour; when the child carries its food close to it (within 1
// unit), it takes the colour of the morsel shown on the food, once per carry, with a sound. The
// colour last played is kept in the record's stateName.
//
// The art room's set-up announces the food on the global bus ("美术室蜥蜴食物就绪") a moment
// after the room is shown; every chameleon listens.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"
#include "Scripts/Core/BaseEvent.h"
#include "Scripts/Manager/EffectManager.h"

namespace engine {
class ArmatureComponent;
class SpriteRenderer;
}  // namespace engine

namespace Rindle::Component {

class ChangeShapeComponent;

class LizardComponent : public BaseComponent, public IDragKind {
 public:
  static constexpr const char* FoodEvent = "美术室蜥蜴食物就绪";
  static constexpr const char* FoodEffect = "美术馆蜥蜴食物特效";
  static constexpr const char* ColourSound = "8变色龙变色";

  LizardComponent();

  engine::Ref<engine::ArmatureComponent> uac;
  int32_t index = 0;
  std::vector<std::string> animationNames;
  engine::Ref<ChangeShapeComponent> lizardFood;

  void Init() override;
  void SaveData() override;
  void GetData() override;
  void TouchUp() override;
  void Sorting() override { DragDrop::Base_Sorting(*this); }
  void Dispose(bool des) override { DragDrop::Base_Dispose(*this, des); }
  // Plays the colour of that number and stores it; nothing for a colour the armature lacks.
  void Play(int colour);
  void InitLizardFood(Core::BaseEvent& evt);
  // The chameleon's colour number for a morsel (2, 3 or 4), -1 for none.
  static int ColourOfMorsel(int morsel);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct FoodState;
};

}  // namespace Rindle::Component
