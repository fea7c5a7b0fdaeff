#include "Scripts/Component/Character/CharacterSeam.h"

#include <algorithm>
#include <cmath>

#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Model/SceneModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"

namespace Rindle::Component::Character::Seam {

using Model::ComponentType;

// ---- container stand-in ----------------------------------------------------------------------

bool ContainerBase::IsActive() { return gameObject() && gameObject()->activeInHierarchy(); }

void ContainerBase::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  m_Items.Set(cpt->data->instanceId, engine::Ref<BaseComponent>(cpt));
  onComeIn.Invoke(cpt);
  cpt->SetContainer(this);
  cpt->lastContainers.push_back(engine::Ref<BaseComponent>(this));
}

void ContainerBase::ComeOut(const std::string& instanceId) {
  engine::Ref<BaseComponent>* ref = m_Items.TryGet(instanceId);
  if (!ref) return;
  BaseComponent* cpt = ref->get();
  m_Items.Remove(instanceId);
  if (cpt) {
    cpt->SetContainer(nullptr);
    onComeOut.Invoke(cpt);
  }
}

engine::Collider2D* ContainerBase::collider2d() {
  if (!_collider2d) {
    engine::Collider2D* c = GetComponent<engine::Collider2D>();
    if (!c && transform()->childCount() > 0) c = transform()->GetChild(0)->gameObject()->GetComponent<engine::Collider2D>();
    if (c) _collider2d = engine::Ref<engine::Collider2D>(c);
  }
  return _collider2d.get();
}

engine::Bounds ContainerBase::GetRange() {
  if (engine::Collider2D* c = collider2d()) return c->bounds();
  return engine::Bounds(transform()->position(), {0, 0, 0});
}

engine::Bounds ContainerBase::ItemBox(BaseComponent* cpt) {
  if (auto* box = cpt->GetComponent<engine::BoxCollider>()) return box->bounds();
  return engine::Bounds(cpt->transform()->position(), {0, 0, 0});
}

bool ContainerBase::InRange_X(BaseComponent* cpt) {
  engine::Bounds r = GetRange(), b = ItemBox(cpt);
  return b.max().x >= r.min().x && b.min().x <= r.max().x;
}

bool ContainerBase::OnBottom(BaseComponent* cpt, float dis) {
  engine::Bounds r = GetRange(), b = ItemBox(cpt);
  float above = b.min().y - r.min().y;
  return above >= 0 && above < dis;
}

bool ContainerBase::Compare_Width(BaseComponent* cpt) { return ItemBox(cpt).size().x <= GetRange().size().x; }

bool ContainerBase::Allows(ComponentType kind) const {
  return std::find(allowTypes.begin(), allowTypes.end(), kind) != allowTypes.end();
}

bool ContainerBase::IsLastContainer(BaseComponent* cpt) const {
  for (auto& r : cpt->lastContainers)
    if (r.get() == this) return true;
  return false;
}

std::vector<ComponentType> ContainerBase::DefaultAllowTypes() {
  return {ComponentType::Basket,   ComponentType::UniversalContainer, ComponentType::Container_Lid,
          ComponentType::Accessory, ComponentType::Cloths,            ComponentType::Cup,
          ComponentType::Default,  ComponentType::Food,               ComponentType::Pizza,
          ComponentType::Plate,    ComponentType::Pot,                ComponentType::Pen,
          ComponentType::Soil,     ComponentType::LidContainer,       ComponentType::Seed,
          ComponentType::Book};
}

// ---- services --------------------------------------------------------------------------------

namespace {
std::shared_ptr<CharacterServices>& Slot() {
  static std::shared_ptr<CharacterServices> s;
  return s;
}

void LeaveRoom(BaseComponent* object) {
  Model::SceneModel* room = object->CurScene();
  const std::string& id = object->data->instanceId;
  if (room) {
    room->allDatas.Remove(id);
    room->allComponets.Remove(id);
    room->allJObjectDatas.Remove(id);
  }
  object->hasQuote = true;
  for (auto& child : object->children)
    if (BaseComponent* c = child.get()) LeaveRoom(c);
}
}  // namespace

CharacterServices& CharacterServices::Get() {
  static CharacterServices defaults;
  return Slot() ? *Slot() : defaults;
}

void CharacterServices::Install(std::shared_ptr<CharacterServices> services) { Slot() = std::move(services); }

void CharacterServices::PlaySound(const std::string& name) {
  if (auto* sm = Manager::SoundManager::Instance()) sm->Play(name);
}

void CharacterServices::PlayRandomClickSound() {
  if (auto* sm = Manager::SoundManager::Instance()) sm->PlayRandomClickSound();
}

void CharacterServices::ShowEffect(const std::string& name, engine::Vector3 position) {
  if (auto* em = Manager::EffectManager::Instance()) em->ShowEffect(name, position);
}

void CharacterServices::ShowEffect(const std::string& name, engine::Transform* target) {
  if (auto* em = Manager::EffectManager::Instance()) em->ShowEffect(name, target);
}

void CharacterServices::DataMoveToHand(BaseComponent* object, BaseComponent*) { if (object) LeaveRoom(object); }
void CharacterServices::DataMoveToHead(BaseComponent* object, BaseComponent*) { if (object) LeaveRoom(object); }
void CharacterServices::DataMoveToHuman(BaseComponent* object, BaseComponent*) { if (object) LeaveRoom(object); }

void CharacterServices::DataToScene(BaseComponent* object) {
  if (!object) return;
  if (Model::SceneModel* room = object->CurScene()) {
    const std::string& id = object->data->instanceId;
    room->allDatas.Set(id, object->data);
    room->allComponets.Set(id, engine::Ref<BaseComponent>(object));
    room->allJObjectDatas.Set(id, object->jObject);
  }
  object->hasQuote = false;
  for (auto& child : object->children)
    if (BaseComponent* c = child.get()) DataToScene(c);
}

void CharacterServices::RemoveQuote(BaseComponent* object) {
  if (object) object->hasQuote = false;
}

void CharacterServices::BaseTouchUp(BaseComponent* object) { Sorting(object); }

void CharacterServices::BaseSorting(BaseComponent* object) {
  if (!object) return;
  auto* manager = Manager::SceneModelManager::Active();
  if (!manager) return;
  BaseComponent* target = manager->GetContainer(object);
  if (auto* box = dynamic_cast<ContainerBase*>(target)) box->ComeIn(object);
}

void CharacterServices::ContainerComeOut(BaseComponent* container, const std::string& instanceId) {
  if (auto* box = dynamic_cast<ContainerBase*>(container)) box->ComeOut(instanceId);
}

AccessoryType CharacterServices::GetAccessoryType(BaseComponent* accessory) {
  if (!accessory) return AccessoryType::Necklace;
  auto it = accessory->jObject.find("accessoryType");
  if (it != accessory->jObject.end() && it->is_number_integer()) return static_cast<AccessoryType>(it->get<int32_t>());
  return AccessoryType::Necklace;
}

void CharacterServices::InitAccessoryPos(BaseComponent* accessory, BaseComponent* character) {
  if (!accessory || !character) return;
  accessory->transform()->SetParent(character->transform());
  const auto& d = *accessory->data;
  accessory->transform()->SetLocalPosition({d.localPositionX, d.localPositionY, d.localPositionZ});
  accessory->SetScale(d.localScale);
  accessory->SetSortingOrder(d.sortingOrder);
}

int CharacterServices::RandomHalf() { return engine::Random::Range(0, 2); }

}  // namespace Rindle::Component::Character::Seam
