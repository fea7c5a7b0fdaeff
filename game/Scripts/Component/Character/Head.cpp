/*
 * Puts one object on top of a character's head, takes it off again and carries it through saving.
 * ComeIn first clears the place, sending a held object back to the room through ComeOut and
 * removing a worn hat, then attaches the newcomer. SaveData and GetData share jArray and
 * pendingRestore, so a save during a running restore does not lose records.
 */
#include "Scripts/Component/Character/Head.h"

#include "Scripts/Component/AccessoryComponent.h"
#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/Character/Hand.h"
#include "Scripts/Model/SceneModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Component::Character {

using Model::JObject;

void Head::Init() {
  NuboWorldBehaviour::Init();
  if (!_collider2d)
    if (auto* c = GetComponent<engine::Collider2D>()) _collider2d = engine::Ref<engine::Collider2D>(c);
}

// The head's own parent and its character are refused because attaching either one beneath the
// head would close a loop in the hierarchy.
bool Head::CanComeIn(BaseComponent* cpt) {
  if (!cpt || cpt == this) return false;
  if (!Allows(cpt->data->componetType)) return false;
  if (!Compare_Width(cpt) || !OnBottom(cpt, 2.0f) || !InRange_X(cpt)) return false;
  if (cpt == parent() || cpt == static_cast<BaseComponent*>(character.get())) return false;
  if (IsLastContainer(cpt)) return false;
  CharacterComponent* ch = character.get();
  return !(ch && ch->data->onScroll);
}

void Head::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  auto& services = Seam::CharacterServices::Get();
  std::vector<BaseComponent*> held = Held::Children(this);
  if (!held.empty()) {
    BaseComponent* first = held.front();
    ComeOut(first->data->instanceId);
    // ComeOut returns early for an object that m_Items does not list, which would leave it
    // attached; this detaches it in that case.
    if (first->parent() == this) Held::SetParent(first, nullptr);
    services.Sorting(first);
  }
  if (CharacterComponent* ch = character.get())
    if (AccessoryComponent* hat = ch->Hat()) {
      ch->AccessoryLeave(hat);
      ch->TakeOff(hat);
    }
  Held::SetParent(cpt, this);
  engine::Bounds range = GetRange();
  // The object goes on the upper edge of the range, shifted by its place point: with the edge at y
  // 3 and a place point of y -0.5, p has y 3.5. Only that height is kept, converted to local
  // space; x is fixed at 0 and z at -0.2.
  engine::Vector3 top{range.center.x, range.max().y, 0};
  engine::Vector3 p = top - cpt->PlacePoint();
  const float y = transform()->InverseTransformPoint(p).y;
  const engine::Vector3 local{0, y, -0.2f};
  cpt->SetLocalPosition(local);
  cpt->SetMoveTween(engine::DOLocalMove(cpt->transform(), local, 0.3f));
  services.DataMoveToHead(cpt, this);
  ContainerComponent::ComeIn(cpt);
}

void Head::ComeOut(const std::string& instanceId) {
  engine::Ref<BaseComponent>* ref = m_Items.TryGet(instanceId);
  if (!ref) return;
  BaseComponent* cpt = ref->get();
  // The entry goes before the null test, so an object that has already been destroyed does not
  // stay listed.
  m_Items.Remove(instanceId);
  if (!cpt) return;
  cpt->FlipX(false);
  cpt->FlipY(false);
  cpt->transform()->SetEulerAngles({0, 0, 0});
  engine::Log::Info(gameObject()->name() + cpt->gameObject()->name() + "ComeOut");
  Held::SetParent(cpt, nullptr);
  cpt->SetContainer(nullptr);
  // What the object carries left the room's tables with it (its records went to the head), so
  // they all come back, each with its quote dropped.
  Seam::CharacterServices::Get().DataToScene(cpt);
  // Listeners run last, when the object has neither this parent nor this container any more.
  onComeOut.Invoke(cpt);
}

void Head::SaveChilden(BaseComponent* component) {
  if (!jArray) jArray = JObject::array();
  Held::SaveTree(component, *jArray);
}

void Head::SaveData() {
  // While requests are unanswered the children are incomplete, so the records being restored are
  // written back unchanged instead of a list built from the children.
  if (pendingRestore && *pendingRestore > 0 && jArray) {
    if (CharacterComponent* ch = character.get()) ch->jObject["head"] = *jArray;
    return;
  }
  jArray = JObject::array();
  for (BaseComponent* child : Held::Children(this)) SaveChilden(child);
  if (CharacterComponent* ch = character.get()) ch->jObject["head"] = *jArray;
}

void Head::GetData() {
  // With nothing to restore pendingRestore is left as it was, so a head that never restored saves
  // straight from its children.
  if (!jArray || !jArray->is_array() || jArray->empty()) return;
  pendingRestore = Held::Restore(this, *jArray);
}

}  // namespace Rindle::Component::Character
