/*
 * Accepts objects on a surface, turns their height into depth and orders them by that depth. A
 * drop is tested by CanComeIn, then placed and sorted by ComeIn; ComeOut undoes the sorting order
 * before the base class lets the object go.
 */
#include "Scripts/Component/Container/DeskContainer.h"

#include "Scripts/Component/Container/SortingHelper.h"
#include "engine/core/Transform.h"

namespace Rindle::Component::Container {

// The parent is set first because the local position read next depends on it. With a local y of 2
// and a sort point y of -0.5, the depth becomes 1.5.
void PlaceKeepingXY(BaseComponent* container, BaseComponent* cpt) {
  DragDrop::SetParent(*cpt, container);
  engine::Vector3 lp = cpt->transform()->localPosition();
  cpt->transform()->SetLocalPosition({lp.x, lp.y, lp.y + cpt->SortPoint().y});
}

void DeskContainer::Reset() {
  ContainerComponent::Reset();
  data->componetType = Model::ComponentType::Desk;
}

bool DeskContainer::CanComeIn(BaseComponent* cpt) {
  if (!cpt) return false;
  return Allows(cpt->data->componetType) && Compare_Width(cpt) && !IsLastContainer(cpt) && Ray(cpt);
}

// Placement must precede the sort, since SortByZ works on the z that PlaceKeepingXY has just
// written.
void DeskContainer::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  PlaceKeepingXY(this, cpt);
  ContainerComponent::ComeIn(cpt);
  auto list = LiveChildren();
  SortingHelper::SortByZ(list, false);
}

// The object is looked up by id while m_Items still holds it, before the base call.
void DeskContainer::ComeOut(const std::string& instanceId) {
  if (auto* entry = m_Items.TryGet(instanceId)) {
    if (BaseComponent* cpt = entry->get()) {
      cpt->lastOrder = 0;
      cpt->SetSortingOrder(0);
    }
  }
  ContainerComponent::ComeOut(instanceId);
}

void DeskContainer::Sorting_InspecTor() {
  auto list = LiveChildren();
  for (BaseComponent* c : list) {
    c->FitBox();
    engine::Vector3 lp = c->transform()->localPosition();
    c->transform()->SetLocalPosition({lp.x, lp.y, lp.y + c->SortPoint().y});
  }
  SortingHelper::SortByZ(list, false);
}

void DeskContainer::SaveData() {
  ContainerComponent::SaveData();
  jObject["AllowTypes"] = KindsToJson(allowTypes);
}

void DeskContainer::GetData() {
  ContainerComponent::GetData();
  if (jObject.contains("AllowTypes")) allowTypes = KindsFromJson(jObject["AllowTypes"]);
}

}  // namespace Rindle::Component::Container
