/*
 * Seats one character on a chair and keeps the animation and sound in step with whether someone
 * sits there. ComeIn clears out a former rider, attaches the new one to the seat and starts both;
 * ComeOut stops both and undoes the rider's sorting order and pose. A rider loaded with the room
 * does not pass through ComeIn, so _Init does the attaching when the hide-view listener fires.
 */
#include "Scripts/Component/Container/RockingChairContainer.h"

#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Model/RoomServices.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Rindle::Component::Container {

using Character::CharacterComponent;
using Model::ComponentType;

// Init and RemoveEvent both build the action here, so that adding and removing carry the same
// owner and name.
NuboAction<> RockingChairContainer::HideViewListener() { return NuboAction<>(this, "_Init", [this] { _Init(); }); }

void RockingChairContainer::Init() {
  ContainerComponent::Init();
  uac = engine::Ref<engine::ArmatureComponent>(GetComponent<engine::ArmatureComponent>());
  chair = engine::Ref<engine::Transform>(transform()->Find("yizi"));
  if (auto* a = uac.get()) a->animation().GotoAndStopByFrame(data->stateName, 0);
  Seam::RoomServices::Get().AddHideViewListener(HideViewListener());
}

void RockingChairContainer::RemoveEvent() {
  ContainerComponent::RemoveEvent();
  Seam::RoomServices::Get().RemoveHideViewListener(HideViewListener());
}

void RockingChairContainer::_Init() {
  auto riders = LiveChildren();
  // Runs for an empty chair too, and then leaves it idle.
  if (riders.size() != 1) return;
  BaseComponent* rider = riders.front();
  // Read before the parent changes, so the rider keeps its saved offset, now relative to the seat.
  engine::Vector3 local = rider->transform()->localPosition();
  if (auto* seat = chair.get()) rider->transform()->SetParent(seat, false);
  rider->transform()->SetLocalPosition(local);
  if (auto* a = uac.get()) a->animation().Play(data->stateName, -1);
  if (!IsLastContainer(rider)) rider->lastContainers.emplace_back(this);
  sound = ObjectServices::Get().PlaySoundItem(Sound);
}

bool RockingChairContainer::CanComeIn(BaseComponent* cpt) {
  return cpt && cpt->data->componetType == ComponentType::Human && InRange_X(cpt) && OnBottom(cpt, ReachBelow) &&
         !IsLastContainer(cpt);
}

void RockingChairContainer::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  auto riders = LiveChildren();
  if (!riders.empty()) {
    BaseComponent* former = riders.front();
    // Must come before the new rider is set up: ComeOut stops the animation and sound, and called
    // later it would silence the ride just begun.
    ComeOut(former->data->instanceId);
    DragDrop::Sorting(*former);
  }
  auto* character = dynamic_cast<CharacterComponent*>(cpt);
  if (character) {
    character->SetParent(this);
  } else {
    DragDrop::SetParent(*cpt, this);
  }
  if (auto* seat = chair.get()) cpt->transform()->SetParent(seat, false);
  cpt->transform()->SetLocalPosition({0, 0, 0});
  // The old order is kept before it is overwritten, because ComeOut restores it from lastOrder.
  cpt->lastOrder = cpt->SortingOrder();
  cpt->SetSortingOrder(1);
  if (character && character->Animator()) character->Animator()->SitDown();
  if (auto* a = uac.get()) a->animation().Play(data->stateName, -1);
  sound = ObjectServices::Get().PlaySoundItem(Sound);
  ContainerComponent::ComeIn(cpt);
}

void RockingChairContainer::ComeOut(const std::string& instanceId) {
  if (sound) {
    ObjectServices::Get().StopSound(sound);
    // Cleared so that a second ComeOut does not stop the same sound again.
    sound = nullptr;
  }
  if (auto* a = uac.get()) a->animation().Stop(data->stateName);
  // The rider is looked up before the base ComeOut runs. An unknown id skips this part, though the
  // rocking has already stopped.
  if (auto* entry = m_Items.TryGet(instanceId)) {
    if (BaseComponent* rider = entry->get()) {
      rider->SetSortingOrder(rider->lastOrder);
      auto* character = dynamic_cast<CharacterComponent*>(rider);
      if (character && character->Animator()) character->Animator()->SitUp();
    }
  }
  ContainerComponent::ComeOut(instanceId);
}

void RockingChairContainer::SaveData() {
  ContainerComponent::SaveData();
  jObject["stateName"] = data->stateName;
}

void RockingChairContainer::GetData() {
  ContainerComponent::GetData();
  // The type is tested first because get would throw on a value that is not a string.
  if (jObject.contains("stateName") && jObject["stateName"].is_string()) data->stateName = jObject["stateName"].get<std::string>();
}

}  // namespace Rindle::Component::Container
