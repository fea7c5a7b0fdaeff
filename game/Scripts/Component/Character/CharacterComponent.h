#pragma once
// A character: a figure the child drags about the rooms. Built by the roster from its template
// and record (GetData at creation, Init at the first frame), kept across scene loads and shown
// while a room is. It holds one object in each hand and one on its head (its three containers),
// wears an outfit, a hat, glasses and other accessories, eats and drinks, and parks in the
// room's character drawer.
//
// The character record nests what travels with it: the outfit ("ClothesJson"), hat ("HatJson")
// and glasses ("GlassesJson") records, every other worn accessory (an array under
// "AccessoryJsons"), and the held records under "left", "right" and "head".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Component/AccessoryType.h"
#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"
#include "Scripts/Component/Character/CharacterAnimator.h"
#include "Scripts/Component/Character/CharacterSeam.h"
#include "Scripts/Component/Character/IChange.h"
#include "Scripts/Component/Character/IEat.h"
#include "Scripts/Manager/TouchEvent.h"
#include "Scripts/Model/OrderedMap.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "Scripts/Model/RoomServices.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine
namespace Rindle::Manager {
class VTouchInfo;
}

namespace Rindle::Component::Character {

class Hand;
class Head;
}  // namespace Rindle::Component::Character

namespace Rindle::Component {
class AccessoryComponent;
class ClothesComponent;
}  // namespace Rindle::Component

namespace Rindle::Component::Character {

class CharacterComponent : public BaseComponent,
                           public IDragKind,
                           public IEat,
                           public IChange {
 public:
  CharacterComponent();
  ~CharacterComponent() override;

  engine::Ref<engine::Transform> LeftArmTf, RightArmTf, LeftLegTf, RightLegTf, BodyTf;
  std::vector<engine::Ref<engine::SpriteRenderer>> cloths;
  engine::Ref<engine::SpriteRenderer> hair, lefteye, righteye;
  engine::Ref<engine::Transform> capPoint, capPoint2;
  engine::Ref<engine::Transform> necklacePoint, capePoint, wingPoint, maskPoint, glassesPoint;
  Model::OrderedMap<engine::Ref<BaseComponent>> habiliments;
  // Head, left hand, right hand.
  std::vector<Container::IContainer*> m_allContainers;
  engine::Vector2 touchDownPos{0, 0};
  bool onScroll = false;

  // ---- properties ----
  Hand* LeftHand() const;
  Hand* RightHand() const;
  Head* GetHead() const;
  ClothesComponent* Clothes() const { return m_Clothes.get(); }
  AccessoryComponent* Hat() const { return m_Hat.get(); }
  AccessoryComponent* Glasses() const { return m_Glasses.get(); }
  CharacterAnimator* Animator() const { return m_Animator.get(); }

  // ---- object base ----
  void Init() override;
  void Dispose(bool disposing) override;
  void Sorting() override;
  void SaveData() override;
  void GetData() override;
  virtual void SetParent(BaseComponent* component);
  void TouchDown_Check(Manager::VTouchInfo* info) override;
  void TouchMove_Check(Manager::VTouchInfo* info) override;
  void TouchUp_Check(Manager::VTouchInfo* info) override;
  void TouchDown() override;
  void TouchUp() override;

  // ---- own ----
  void InitBody();
  virtual void GetClothesData(const Model::JObject* jobject);
  virtual void GetAccessoryData(const Model::JObject* jobject);
  virtual void CharacterToScene(BaseComponent* component);
  bool Drink(CupComponent* cup) override;
  bool Eat(FoodComponent* food) override;
  engine::Vector3 GetMouth() override;
  void ChangeHair(int hairId) override = 0;
  void ChangeSkin(int skinId) override = 0;
  void ChangeClothes(ClothesComponent* clothes) override;
  void ChangeAccessory(AccessoryComponent* accessory) override;
  bool CanChangeAccessory(AccessoryComponent* accessory) override;
  virtual void AccessoryLeave(AccessoryComponent* accessory);
  Hand* GetFreeHand();
  void RaiseHand(BaseComponent* target);
  // A worn hat or glasses leaves the character as when dragged off and is placed in the room.
  void TakeOff(AccessoryComponent* accessory);

  // Plays the posture on the animator (rooms restore a placed character's posture).
  virtual void PlayHumanState(Model::HumanState state);
  const std::vector<Container::IContainer*>& allContainers() const { return m_allContainers; }

  static constexpr float EAT_DISTANCE = 0.75f;
  static constexpr float DRINK_DISTANCE = 1.0f;
  static constexpr float RAISE_DISTANCE = 2.0f;
  static constexpr float ACCESSORY_DISTANCE = 0.5f;
  static constexpr float LEAVE_DRAWER = 80.0f;
  static constexpr const char* ACCESSORIES_KEY = "AccessoryJsons";

 private:
  void BuildWornFromRecord(const Model::JObject& record, const std::string& what,
                           std::function<void(BaseComponent*)> onBuilt);

  engine::Transform* AttachPoint(AccessoryType type) const;

  engine::Ref<Hand> m_LeftHand, m_RightHand;
  engine::Ref<Head> m_Head;
  engine::Ref<ClothesComponent> m_Clothes;
  engine::Ref<AccessoryComponent> m_Hat, m_Glasses;
  std::unique_ptr<CharacterAnimator> m_Animator;
  ToolsByTovik::Timer::Timer m_hideTimer;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The only concrete character.
class CommonCharacter : public CharacterComponent {
 public:
  void ChangeHair(int hairId) override;
  void ChangeSkin(int skinId) override;
};

}  // namespace Rindle::Component::Character
