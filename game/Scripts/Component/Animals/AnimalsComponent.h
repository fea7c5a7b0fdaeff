#pragma once
// An animal: a room object that is dragged, held in a hand, fed and given drinks. Its armature
// (on its own scene object) plays the animations its record names when it is picked up,
// released and when it eats. Food and cups are offered to animals before characters; the
// offer is made at the animal's own position, the animal's own tests measure from its child
// "mouth".
//
// Record keys beside the base ones: "useDragonBones", "m_eat", "m_happiness", "m_sad",
// "m_default", "m_sleep".
#include <string>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/Character/IEat.h"
#include "Scripts/Component/DragDrop.h"
#include "engine/core/Ref.h"

namespace engine {
class ArmatureComponent;
}

namespace Rindle::Component::Animals {

class AnimalsComponent : public BaseComponent, public IDragKind, public IEat {
 public:
  engine::Ref<engine::ArmatureComponent> m_uac;
  bool useDragonBones = false;
  std::string m_eat, m_happiness, m_sad, m_default, m_sleep;
  engine::Ref<engine::Transform> m_mouth;

  // Below this distance (x and y) from the mouth food and drinks count.
  static constexpr float MOUTH_DISTANCE = 1.0f;

  void Init() override;
  void SaveData() override;
  void GetData() override;
  void TouchDown() override;
  void TouchUp() override;

  void Play(const std::string& name, int playTimes);
  bool Eat(FoodComponent* food) override;
  bool Drink(CupComponent* cup) override;
  engine::Vector3 GetMouth() override;

 private:
  engine::Transform* Mouth();
};

class CommonAnimals : public AnimalsComponent {};

}  // namespace Rindle::Component::Animals
