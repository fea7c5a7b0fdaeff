/*
 * Lets a hand take, hold and release room objects, and saves and restores what it holds. Taking an
 * object first releases the one already held, then parents, records and poses the new one;
 * releasing undoes the pose and returns the record to the room. Saving flattens the held tree into
 * one array on the character's record. Restoring loads templates asynchronously and links the
 * objects once all loads have answered, while a shared counter tells SaveData whether that is
 * still going on.
 */
#include "Scripts/Component/Character/Hand.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <unordered_map>

#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/Character/Querier.h"
#include "Scripts/Component/MusicINSTComponent.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Renderer.h"

namespace Rindle::Component::Character {

using Model::ComponentType;
using Model::JObject;
using ToolsByTovik::MyTools;

namespace {
// Depth is left out, so an object's z offset does not change whether it is in reach: offsets of 3
// and 4 give 5 at any z.
float DistanceXY(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

// ---- shared by hand and head ------------------------------------------------------------------

namespace Held {

// Builds a separate list, so callers may re-parent objects while walking it without disturbing the
// holder's own children. References that are no longer alive are skipped.
std::vector<BaseComponent*> Children(const BaseComponent* holder) {
  std::vector<BaseComponent*> out;
  for (const auto& ref : holder->children)
    if (BaseComponent* c = ref.get()) out.push_back(c);
  return out;
}

void SetParent(BaseComponent* object, BaseComponent* parent) {
  Seam::CharacterServices::Get().SetParent(object, parent);
}

// Appends children before their parent, in one flat array: a plate carrying a cake gives cake,
// then plate. Nesting survives only through the ids in the records, which Restore uses to rebuild
// it. A component with a null record is skipped together with its children.
void SaveTree(BaseComponent* component, JObject& out) {
  if (!component || component->jObject.is_null()) return;
  component->SaveData();
  for (BaseComponent* child : Children(component)) SaveTree(child, out);
  out.push_back(component->jObject);
}

// Returns null when there is nothing to restore, otherwise a counter of unanswered loads that
// reaches zero when the last one answers. The callbacks share the batch, so it outlives this call.
std::shared_ptr<size_t> Restore(Container::ContainerComponent* holder, const JObject& array) {
  if (!array.is_array() || array.empty()) return nullptr;
  struct Batch {
    std::vector<std::pair<std::string, engine::Ref<BaseComponent>>> restored;
    std::shared_ptr<size_t> pending = std::make_shared<size_t>(0);
  };
  auto batch = std::make_shared<Batch>();
  engine::Ref<BaseComponent> holderRef(holder);
  const bool isHand = dynamic_cast<Hand*>(holder) != nullptr;

  auto wire = [batch, holderRef, isHand]() {
    // The holder may have been destroyed while templates were loading; then nothing is linked.
    auto* box = dynamic_cast<Seam::ContainerBase*>(holderRef.get());
    if (!box) return;
    auto find = [&](const std::string& id) -> BaseComponent* {
      for (auto& [key, ref] : batch->restored)
        if (key == id) return ref.get();
      return nullptr;
    };
    for (auto& [key, ref] : batch->restored) {
      BaseComponent* object = ref.get();
      if (!object) continue;
      // Records come in no guaranteed parent-first order, so parents are looked up among the whole
      // restored batch. An object whose parent is not found hangs directly on the holder.
      BaseComponent* parent = find(object->data->parentId);
      Held::SetParent(object, parent ? parent : box);
      BaseComponent* container = nullptr;
      if (isHand && MyTools::IsNull(object->data->containerId)) {
        container = box;
      } else {
        container = find(object->data->containerId);
        if (!container) container = box;
      }
      object->SetContainer(container);
      object->lastContainers.emplace_back(container);
      if (auto* target = dynamic_cast<Container::IContainer*>(container)) target->Items().Add(key, engine::Ref<BaseComponent>(object));
      const auto& d = *object->data;
      // Set after the re-parenting, which keeps the world pose and would otherwise overwrite the
      // saved local position.
      object->transform()->SetLocalPosition({d.localPositionX, d.localPositionY, d.localPositionZ});
    }
  };

  // Requests are gathered first so the counter holds the full number before any load starts.
  // Counting up inside the loop would let a load that answers at once reach zero early and link a
  // partial batch.
  std::vector<std::pair<std::string, JObject>> requests;
  for (const auto& element : array) {
    if (!element.is_object()) continue;
    JObject record = element;
    std::string abPath = Model::RecordJson::ReadString(record, "abPath");
    // Without a stored path one is built from folder and name: "Kitchen" and "Cup" give
    // "Kitchen/Cup", loaded as "Prefabs/Kitchen/Cup.prefab". It is written back to the record for
    // later saves.
    if (MyTools::IsNull(abPath)) {
      std::string folder = Model::RecordJson::ReadString(record, "abFolder");
      if (MyTools::IsNull(folder)) folder = Model::RecordJson::ReadString(record, "sceneName");
      abPath = folder + "/" + Model::RecordJson::ReadString(record, "name");
      record["abPath"] = abPath;
    }
    // With folder and name both empty the built path is just "/", one character long, so the
    // length test drops it.
    if (MyTools::IsNull(abPath) || abPath.size() <= 2) continue;
    requests.emplace_back(abPath, std::move(record));
  }
  *batch->pending = requests.size();
  for (auto& [abPath, record] : requests) {
    std::string path = "Prefabs/" + abPath + ".prefab";
    Rindle::Seam::RoomServices::Get().LoadPrefab(
        path, [batch, wire, record, path](std::shared_ptr<engine::GameObject> prefab) {
          if (prefab) {
            engine::GameObject* go = engine::Object::Instantiate(prefab.get());
            BaseComponent* object = go->GetComponent<BaseComponent>();
            if (object) {
              // The record must be in place before GetData, which loads the object's state from
              // it. An object that throws there is destroyed and never joins the batch, but its
              // load still counts as answered.
              object->jObject = record;
              try {
                object->GetData();
                batch->restored.emplace_back(Model::RecordJson::ReadString(record, "instanceId"),
                                             engine::Ref<BaseComponent>(object));
              } catch (const std::exception& e) {
                engine::Log::Error(path + ": " + e.what());
                engine::Object::Destroy(go);
              }
            } else {
              engine::Log::Error(path + ": template has no room object");
              engine::Object::Destroy(go);
            }
          } else {
            engine::Log::Error(path + ": held object template missing");
          }
          // Wired once every request has answered, so that a failed last template does not
          // leave the others loose in the scene.
          if (--*batch->pending == 0) wire();
        });
  }
  return batch->pending;
}

}  // namespace Held

// ---- hand -------------------------------------------------------------------------------------

std::vector<ComponentType> Hand::HandAllowTypes() {
  return {ComponentType::Basket,   ComponentType::UniversalContainer, ComponentType::Container_Lid,
          ComponentType::Accessory, ComponentType::Cloths,            ComponentType::Cup,
          ComponentType::Default,  ComponentType::Food,               ComponentType::Pizza,
          ComponentType::Plate,    ComponentType::Pot,                ComponentType::Pen,
          ComponentType::Soil,     ComponentType::LidContainer,       ComponentType::Seed,
          ComponentType::Book,     ComponentType::Animals};
}

std::vector<BaseComponent*> Hand::HeldObjects() const { return Held::Children(this); }

void Hand::Init() {
  // Hands take no touches and load nothing: the object base's set-up is not run.
  NuboWorldBehaviour::Init();
  allowTypes = HandAllowTypes();
  loadedState = Loaded::Completed;
  if (!_collider2d)
    if (auto* box = GetComponent<engine::BoxCollider2D>()) _collider2d = engine::Ref<engine::Collider2D>(box);
  _SortingGroup();
}

// Distance must be strictly below DIS, measured in the plane. The hand also refuses itself, its
// own parent and its character, which would otherwise make a loop in the hierarchy.
bool Hand::CanComeIn(BaseComponent* cpt) {
  if (!cpt || cpt == this) return false;
  if (DistanceXY(transform()->position(), cpt->transform()->position()) >= DIS) return false;
  if (!Allows(cpt->data->componetType)) return false;
  if (cpt == parent() || cpt == static_cast<BaseComponent*>(character.get())) return false;
  return !IsLastContainer(cpt);
}

// The order matters: the old object leaves before the new one is parented, so the two never share
// the hand, and the pose comes after parenting because its values are local to the hand.
void Hand::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  auto& services = Seam::CharacterServices::Get();
  std::vector<BaseComponent*> held = HeldObjects();
  if (!held.empty()) {
    BaseComponent* first = held.front();
    ComeOut(first->data->instanceId);
    // Not in Items (restored without wiring, or put here by hand): still let it go.
    if (first->parent() == this) Held::SetParent(first, nullptr);
    services.Sorting(first);
  }
  Held::SetParent(cpt, this);
  services.DataMoveToHand(cpt, this);
  const Model::HandInfo& info = Other::Querier::Instance()->QuerierHandInfo(cpt->data->name);
  const Model::ToHandInfo& pose = isLeft() ? info.left : info.right;
  // The pose comes from a table looked up by object name, with separate entries for left and
  // right. Half a unit is taken off z, so a table value of 0 becomes -0.5.
  cpt->SetLocalPosition({pose.localPos.x, pose.localPos.y, pose.localPos.z - 0.5f});
  cpt->transform()->SetLocalEulerAngles({0, 0, pose.localEuler});
  cpt->FlipX(pose.flipX);
  cpt->FlipY(pose.flipY);
  ContainerComponent::ComeIn(cpt);
  if (CharacterComponent* ch = character.get())
    if (CharacterAnimator* animator = ch->Animator()) animator->RaiseHand(isLeft(), false);
  if (auto* instrument = dynamic_cast<MusicINSTComponent*>(cpt)) instrument->GoIntoHand();
}

// An id that is not in Items is logged and otherwise ignored, which is why ComeIn checks the
// parent afterwards.
void Hand::ComeOut(const std::string& instanceId) {
  const bool held = m_Items.ContainsKey(instanceId);
  NuboConsole::Log(held);
  if (!held) return;
  // The pointer is taken before the entry is removed, since the lookup result points into the
  // table.
  BaseComponent* cpt = m_Items.TryGet(instanceId)->get();
  m_Items.Remove(instanceId);
  if (!cpt) return;
  // Clears the flips and rotation that ComeIn applied for the hand pose, so the object stands
  // upright in the room.
  cpt->FlipX(false);
  cpt->FlipY(false);
  cpt->transform()->SetEulerAngles({0, 0, 0});
  engine::Log::Info(gameObject()->name() + cpt->gameObject()->name() + "ComeOut");
  Held::SetParent(cpt, nullptr);
  cpt->SetContainer(nullptr);
  auto& services = Seam::CharacterServices::Get();
  services.DataToScene(cpt);
  // Listeners run after the object is detached and its record is back in the scene, so they see it
  // as already released.
  onComeOut.Invoke(cpt);
  if (auto* instrument = dynamic_cast<MusicINSTComponent*>(cpt)) instrument->GetOut();
}

void Hand::SaveChildren(BaseComponent* component) {
  if (!jArray) jArray = JObject::array();
  Held::SaveTree(component, *jArray);
}

void Hand::SaveData() {
  // Until the held objects are back, the records they came from are what the hand holds.
  if (pendingRestore && *pendingRestore > 0 && jArray) {
    if (CharacterComponent* ch = character.get()) ch->jObject[isLeft() ? "left" : "right"] = *jArray;
    return;
  }
  // Starting from an empty array keeps repeated saves from adding the same objects twice, because
  // SaveChildren appends.
  jArray = JObject::array();
  for (BaseComponent* child : HeldObjects()) SaveChildren(child);
  if (CharacterComponent* ch = character.get()) ch->jObject[isLeft() ? "left" : "right"] = *jArray;
}

// Expects jArray to be filled beforehand. The counter is kept so that a save during loading writes
// the original records instead of a half-restored hand.
void Hand::GetData() {
  if (!jArray || !jArray->is_array() || jArray->empty()) return;
  pendingRestore = Held::Restore(this, *jArray);
}

}  // namespace Rindle::Component::Character
