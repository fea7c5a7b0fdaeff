/*
 * Keeps a plain holder in step with its record without running the base load. GetData fills the
 * record from JSON and SaveData writes it back, while Init applies it to the game object and
 * reports completion at once. The record must therefore be filled before Init, which reads its
 * layer, order and use flag.
 */
#include "Scripts/Component/GroupComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace Rindle::Component {

using namespace Model::RecordJson;

// Only the sorting group's enabled flag follows use; the game object stays active, and without a
// sorting group nothing happens.
void GroupComponent::ApplyUse() {
  if (auto* g = _SortingGroup()) g->SetEnabled(data->use);
}

void GroupComponent::Init() {
  // BaseComponent::Init is bypassed, so the load state and the completion event have to be handled
  // here.
  NuboWorldBehaviour::Init();
  loadedState = Loaded::Loading;
  name = GroupName;
  gameObject()->SetName(GroupName);
  ApplyUse();
  gameObject()->SetLayer(data->layer);
  SetSortingOrder(data->sortingOrder);
  // Listeners run while loadedState is still Loading; it becomes Completed after they return.
  loadedCompleted.Invoke();
  loadedState = Loaded::Completed;
}

void GroupComponent::Reset() {
  BaseComponent::Reset();
  data->componetType = Model::ComponentType::Group;
}

void GroupComponent::GetData() {
  auto& d = *data;
  // Prefab id, name, kind and path are constants, so whatever the JSON holds for them is ignored.
  d.prefabId = GroupPrefabId;
  d.name = GroupName;
  d.componetType = Model::ComponentType::Group;
  d.abPath = GroupAbPath;
  const auto& j = jObject;
  d.instanceId = ReadString(j, "instanceId");
  d.parentId = ReadString(j, "parentId");
  d.firstParentId = ReadString(j, "firstParentId");
  // The current value is passed as the fallback, so a missing key leaves that number or flag
  // unchanged.
  d.sortingOrder = ReadInt(j, "sortingOrder", d.sortingOrder);
  d.localPositionX = ReadFloat(j, "localPositionX", d.localPositionX);
  d.localPositionY = ReadFloat(j, "localPositionY", d.localPositionY);
  d.localPositionZ = ReadFloat(j, "localPositionZ", d.localPositionZ);
  d.firstlocalPositionX = ReadFloat(j, "firstlocalPositionX", d.firstlocalPositionX);
  d.firstlocalPositionY = ReadFloat(j, "firstlocalPositionY", d.firstlocalPositionY);
  d.firstlocalPositionZ = ReadFloat(j, "firstlocalPositionZ", d.firstlocalPositionZ);
  d.localScale = ReadFloat(j, "localScale", d.localScale);
  d.eulerAngles = ReadFloat(j, "eulerAngles", d.eulerAngles);
  d.startEuler = ReadFloat(j, "startEuler", d.startEuler);
  d.layer = ReadInt(j, "layer", d.layer);
  d.use = ReadBool(j, "use", d.use);
  d.sceneName = ReadString(j, "sceneName");
  ApplyUse();
}

void GroupComponent::SaveData() {
  auto& d = *data;
  auto& j = jObject;
  // The position is taken from the live transform, since the group may have moved; first position,
  // scale and angles come from the record.
  engine::Vector3 lp = transform()->localPosition();
  j["instanceId"] = d.instanceId;
  j["abPath"] = d.abPath;
  j["parentId"] = d.parentId;
  j["firstParentId"] = d.firstParentId;
  j["name"] = d.name;
  j["sceneName"] = d.sceneName;
  j["sortingOrder"] = d.sortingOrder;
  j["localPositionX"] = Float(lp.x);
  j["localPositionY"] = Float(lp.y);
  j["localPositionZ"] = Float(lp.z);
  j["firstlocalPositionX"] = Float(d.firstlocalPositionX);
  j["firstlocalPositionY"] = Float(d.firstlocalPositionY);
  j["firstlocalPositionZ"] = Float(d.firstlocalPositionZ);
  j["localScale"] = Float(d.localScale);
  j["eulerAngles"] = Float(d.eulerAngles);
  j["startEuler"] = Float(d.startEuler);
  j["layer"] = d.layer;
  j["use"] = d.use;
}

}  // namespace Rindle::Component
