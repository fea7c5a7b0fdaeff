/*
 * Lets food or tableware rest on a plate, with havePlate as the flag that closes it. CanComeIn
 * reads the flag, ComeIn sets it when a plate arrives and ComeOut clears it when that plate
 * leaves; it is saved, so a loaded plate stays closed. ComeOut finds objects through m_Items,
 * which Init fills from the children already present.
 */
#include "Scripts/Component/Container/PlateContainer.h"

#include "Scripts/Component/Container/DeskContainer.h"
#include "Scripts/Component/Container/SortingHelper.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Model/SceneModel.h"
#include "engine/core/Transform.h"

namespace Rindle::Component::Container {

using Model::ComponentType;

void PlateContainer::Init() {
  ContainerComponent::Init();
  // The check keeps a repeated Init from adding the same child twice.
  for (BaseComponent* c : LiveChildren())
    if (!m_Items.ContainsKey(c->data->instanceId)) m_Items.Add(c->data->instanceId, engine::Ref<BaseComponent>(c));
}

void PlateContainer::Reset() {
  ContainerComponent::Reset();
  data->componetType = ComponentType::Plate;
}

bool PlateContainer::CanComeIn(BaseComponent* cpt) {
  if (!cpt || havePlate) return false;
  ComponentType kind = cpt->data->componetType;
  // A cup or plate needs an empty plate, whereas food may join what already lies there.
  if ((kind == ComponentType::Cup || kind == ComponentType::Plate) && !LiveChildren().empty()) return false;
  bool food = kind == ComponentType::Cup || kind == ComponentType::Plate || kind == ComponentType::Food;
  return food && InRange(cpt) && !IsLastContainer(cpt) && Ray(cpt);
}

void PlateContainer::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  if (cpt->data->componetType == ComponentType::Plate) havePlate = true;
  PlaceKeepingXY(this, cpt);
  auto list = LiveChildren();
  SortingHelper::SortByZ(list, false);
  ContainerComponent::ComeIn(cpt);
}

void PlateContainer::ComeOut(const std::string& instanceId) {
  auto* entry = m_Items.TryGet(instanceId);
  if (!entry) return;
  // The object is read before Remove, because the entry pointer refers into the map. If the object
  // is already gone, its entry is still dropped.
  BaseComponent* cpt = entry->get();
  m_Items.Remove(instanceId);
  if (!cpt) return;
  // Held in a hand, the plate's contents travel with the character; one taken off comes back.
  Model::SceneModel* room = ObjectServices::Get().ActiveSceneModel();
  if (room && !room->allJObjectDatas.ContainsKey(instanceId)) DragDrop::DataToScene(*cpt, cpt);
  if (cpt->data->componetType == ComponentType::Plate) havePlate = false;
  DragDrop::SetParent(*cpt, nullptr);
  cpt->SetContainer(nullptr);
  onComeOut.Invoke(cpt);
}

void PlateContainer::Sorting_InspecTor() {
  BaseComponent* p = parent();
  if (p && p->data->componetType == ComponentType::Ground) {
    ContainerComponent::Sorting_InspecTor();
    return;
  }
  auto list = LiveChildren();
  NuboConsole::Log("盘子排序！" + data->instanceId + std::to_string(list.size()));
  for (BaseComponent* c : list) {
    engine::Vector3 lp = c->transform()->localPosition();
    // Depth follows height: a child at y 0.2 whose sort point has y -0.1 gets z 0.1. SortByZ runs
    // afterwards because it needs these new depths.
    c->transform()->SetLocalPosition({lp.x, lp.y, lp.y + c->SortPoint().y});
  }
  SortingHelper::SortByZ(list, false);
}

void PlateContainer::SaveData() {
  ContainerComponent::SaveData();
  jObject["havePlate"] = havePlate;
  jObject["AllowTypes"] = KindsToJson(allowTypes);
}

void PlateContainer::GetData() {
  ContainerComponent::GetData();
  havePlate = Model::RecordJson::ReadBool(jObject, "havePlate", false);
  // A record without this key leaves the current list as it is.
  if (jObject.contains("AllowTypes")) allowTypes = KindsFromJson(jObject["AllowTypes"]);
}

}  // namespace Rindle::Component::Container
