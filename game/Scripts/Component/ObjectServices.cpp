/*
 * Default answers to what room objects ask of the rest of the game, each passed on to a manager,
 * the shown room's unit or the clone factory. Callers go through Get(), which hands out the
 * installed object or else a built-in default. Room and roster look-ups start at the active
 * room-model manager, while camera, floor and limit look-ups start at ShownUnit(). When a manager,
 * room or unit is absent, these look-ups return null, an empty list or a zero vector. Returned raw
 * pointers are borrowed.
 */
#include "Scripts/Component/ObjectServices.h"

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/Container/IContainer.h"
#include "Scripts/Core/ComponentFactory.h"
#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Manager/SoundItem.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Model/ClothesInfo.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Model/Unit/NuboUnit.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace Rindle::Component {

namespace {
// A static inside a function is built at first use, so Install() and Get() work even while other
// files' globals are still being set up.
std::shared_ptr<ObjectServices>& Slot() {
  static std::shared_ptr<ObjectServices> slot;
  return slot;
}
// Asks through Get() rather than the manager directly, so an installed override of
// ActiveSceneModel() also decides which unit supplies the floor, cameras and limits. Without a
// room, or with a room that has no unit yet, it falls back to the current unit, which can itself
// be null.
Unit::NuboUnit* ShownUnit() {
  auto* model = ObjectServices::Get().ActiveSceneModel();
  if (model && model->Unit()) return model->Unit();
  return Unit::NuboUnit::CurUnit();
}
}  // namespace

// The defaults live apart from the slot, so an empty slot needs no special set-up. Fetch the
// reference anew for each use: a later Install() may release the object it points to.
ObjectServices& ObjectServices::Get() {
  static ObjectServices defaults;
  auto& s = Slot();
  return s ? *s : defaults;
}

void ObjectServices::Install(std::shared_ptr<ObjectServices> services) { Slot() = std::move(services); }

// The volume is applied to the item that Play returns, so a sound that yields no item is skipped.
void ObjectServices::PlaySound(const std::string& name, float volume) {
  if (auto item = Manager::SoundManager::Instance()->Play(name)) item->SetVolume(volume);
}

std::shared_ptr<Manager::SoundItem> ObjectServices::PlaySoundItem(const std::string& name) {
  return Manager::SoundManager::Instance()->Play(name);
}

void ObjectServices::StopSound(const std::shared_ptr<Manager::SoundItem>& item) {
  if (item) item->Stop();
}

void ObjectServices::PlayRandomClickSound() { Manager::SoundManager::Instance()->PlayRandomClickSound(); }

// TemplateOrder is the lowest int and serves as a marker, not an order: passing 5 calls
// SetOrder(5), passing TemplateOrder makes no such call.
void ObjectServices::ShowEffect(const std::string& name, engine::Vector3 position, int sortingOrder) {
  auto info = Manager::EffectManager::Instance()->ShowEffect(name, position);
  if (info && sortingOrder != TemplateOrder) info->SetOrder(sortingOrder);
}

void ObjectServices::ShowEffect(const std::string& name, engine::Vector3 position) {
  Manager::EffectManager::Instance()->ShowEffect(name, position);
}

Model::SceneModel* ObjectServices::ActiveSceneModel() {
  auto* m = Manager::SceneModelManager::Active();
  return m ? m->ActiveSceneModel() : nullptr;
}

Model::SceneModel* ObjectServices::GetSceneModel(const std::string& name) {
  auto* m = Manager::SceneModelManager::Active();
  return m ? m->GetSceneModel(name) : nullptr;
}

Model::SceneModel* ObjectServices::GetSceneModelByInstanceID(const std::string& id) {
  auto* m = Manager::SceneModelManager::Active();
  return m ? m->GetSceneModelByInstanceID(id) : nullptr;
}

BaseComponent* ObjectServices::Ground() {
  auto* unit = ShownUnit();
  return unit ? unit->Ground.get() : nullptr;
}

engine::Camera* ObjectServices::UICamera() {
  auto* unit = ShownUnit();
  return unit ? unit->UICamera() : nullptr;
}

// Two fallbacks: a missing unit and a unit without a main camera both lead to the engine's main
// camera.
engine::Camera* ObjectServices::MainCamera() {
  auto* unit = ShownUnit();
  if (unit && unit->MainCamera()) return unit->MainCamera();
  return engine::Camera::main();
}

// Without a unit the result is the origin, which a caller cannot tell from a real limit at x = 0.
engine::Vector3 ObjectServices::Left() {
  auto* unit = ShownUnit();
  return unit ? unit->Left() : engine::Vector3{0, 0, 0};
}

engine::Vector3 ObjectServices::Right() {
  auto* unit = ShownUnit();
  return unit ? unit->Right() : engine::Vector3{0, 0, 0};
}

// Roster entries that are gone or are not CharacterComponents are skipped, as are null boxes, so
// callers may use each pointer without a null test. The order is that of AllHuman, then of
// allContainers() within a character.
std::vector<Container::IContainer*> ObjectServices::CharacterContainers() {
  std::vector<Container::IContainer*> out;
  auto* m = Manager::SceneModelManager::Active();
  if (!m) return out;
  for (auto& [id, ref] : m->AllHuman) {
    auto* ch = dynamic_cast<Character::CharacterComponent*>(ref.get());
    if (!ch) continue;
    for (auto* box : ch->allContainers())
      if (box) out.push_back(box);
  }
  return out;
}

// A hand or head is taken to be a direct child of its character, so the parent's id is used; a
// holder without a parent gives its own. No holder gives the text "null", not an empty string.
std::string ObjectServices::HolderCharacterId(BaseComponent* holder) {
  if (!holder) return "null";
  BaseComponent* p = holder->parent();
  return p ? p->data->instanceId : holder->data->instanceId;
}

std::vector<BaseComponent*> ObjectServices::Roster() {
  std::vector<BaseComponent*> out;
  if (auto* m = Manager::SceneModelManager::Active())
    for (auto& [id, ref] : m->AllHuman)
      if (BaseComponent* c = ref.get()) out.push_back(c);
  return out;
}

const Model::ClothesInfo* ObjectServices::ClothesInfoOf(const std::string& name) {
  auto* m = Manager::SceneModelManager::Active();
  return m ? m->AllClothes().TryGet(name) : nullptr;
}

std::vector<BaseComponent*> ObjectServices::Biotices() {
  auto* m = Manager::SceneModelManager::Active();
  return m ? m->GetBiotices() : std::vector<BaseComponent*>{};
}

// The order of the two arguments matters: appendix first, room second.
void ObjectServices::BuildNoClone(const std::string& appendix, const std::string& room) {
  if (auto item = Core::ComponentFactory::Instance()->BuildComponent(Core::CloneType::NoClone))
    item->BuildComponent({appendix, room});
}

// The armature component can exist before its armature does, so both are tested; until then the
// request is dropped, not kept for later.
void ObjectServices::PlayArmature(BaseComponent* object, const std::string& animation) {
  if (!object) return;
  if (auto* arm = object->GetComponent<engine::ArmatureComponent>()) if (arm->armature()) arm->animation().Play(animation, -1);
}

}  // namespace Rindle::Component
