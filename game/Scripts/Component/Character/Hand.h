#pragma once
// One hand of a character: a container that holds one object in the pose the hand-pose table
// gives for the object's name. What it holds leaves the room's tables and is written into the
// character record under "left" or "right" (children before their parent, depth first); the
// character's set-up restores it from there.
#include <memory>
#include <optional>
#include <string>

#include "Scripts/Component/Character/CharacterSeam.h"
#include "Scripts/Model/BaseData.h"
#include "engine/core/Ref.h"

namespace Rindle::Component::Character {

class CharacterComponent;

class Hand : public Container::ContainerComponent {
 public:
  float DIS = 0.7f;
  engine::Ref<CharacterComponent> character;
  // The records to restore, then the array last written.
  std::optional<Model::JObject> jArray;
  // Requests of the running restore that have not answered yet (none before the first).
  std::shared_ptr<size_t> pendingRestore;

  bool isLeft() const { return data->isLeftHand; }
  void SetIsLeft(bool value) { data->isLeftHand = value; }
  int16_t order() override { return 0; }
  void SetOrder(int16_t value) override { _order = value; }

  void Init() override;
  void SaveData() override;
  void GetData() override;
  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;
  void ComeOut(const std::string& instanceId) override;
  void SaveChildren(BaseComponent* component);

  // The held objects that are still alive, in order.
  std::vector<BaseComponent*> HeldObjects() const;
  static std::vector<Model::ComponentType> HandAllowTypes();
};

// Shared by the hand and the head: writing held records and restoring them.
namespace Held {
// Appends the records of `component` and its children (children first) to `out`.
void SaveTree(BaseComponent* component, Model::JObject& out);
// Requests every element's template and, once the last request has answered, wires the restored
// objects under `holder` (parent and container by the records' ids, else the holder).
// Returns the count of requests not yet answered.
std::shared_ptr<size_t> Restore(Container::ContainerComponent* holder, const Model::JObject& array);
// The children of `holder` that are room objects and alive.
std::vector<BaseComponent*> Children(const BaseComponent* holder);
// Re-parents keeping the world pose, with the object-level links (parent, children, parentId).
void SetParent(BaseComponent* object, BaseComponent* parent);
}  // namespace Held

}  // namespace Rindle::Component::Character
