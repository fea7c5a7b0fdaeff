/*
 * Snaps each arriving object to an anchor transform chosen by record name or by kind. CanComeIn
 * decides whether the object may enter, and ComeIn asks GetRefernce for the anchor and copies its
 * local position. The anchors are looked up in Awake, Init and Reset, and mode and limitCount
 * steer the choice and travel with the record.
 */
#include "Scripts/Component/Container/PointContainer.h"

#include "Scripts/Component/Container/ComponentTypeName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Rindle::Component::Container {

// Looks up only what is still unset, so it can be called repeatedly and an anchor that is already
// assigned stays.
void PointContainer::FindPoints() {
  if (!commonPoint) commonPoint = engine::Ref<engine::Transform>(transform()->Find("point"));
  if (!points) points = engine::Ref<engine::Transform>(transform()->Find("points"));
}

void PointContainer::Awake() {
  ContainerComponent::Awake();
  FindPoints();
}

void PointContainer::Init() {
  ContainerComponent::Init();
  FindPoints();
}

void PointContainer::Reset() {
  ContainerComponent::Reset();
  FindPoints();
  if (!points) {
    engine::GameObject* go = engine::GameObject::Create("points");
    go->transform()->SetParent(transform(), false);
    go->transform()->SetLocalPosition({0, 0, 0});
    points = engine::Ref<engine::Transform>(go->transform());
  }
  data->componetType = Model::ComponentType::PointContatiner;
}

bool PointContainer::CanComeIn(BaseComponent* cpt) {
  if (!cpt) return false;
  bool range = InRange(cpt);
  bool byMode;
  if (mode == PointMode::UseType) {
    byMode = Allows(cpt->data->componetType);
  } else {
    // By name, an object without an anchor of its own is refused, so the fallback point does not
    // widen what this mode accepts.
    byMode = points && points->Find(cpt->data->name) != nullptr;
  }
  bool notParent = cpt != parent();
  bool notSelf = cpt != this;
  // With limitCount 2, one child leaves room and two do not.
  bool room = limitCount <= 0 || static_cast<int>(LiveChildren().size()) < limitCount;
  return range && byMode && notParent && notSelf && room;
}

engine::Transform* PointContainer::GetRefernce(BaseComponent* cpt) {
  engine::Transform* found = nullptr;
  if (cpt && points) {
    if (mode == PointMode::UseType) {
      found = points->Find(ComponentTypeName(cpt->data->componetType));
    } else if (mode == PointMode::UseName) {
      found = points->Find(cpt->data->name);
    }
  }
  // Can be null when neither anchor exists; ComeIn then leaves the object's position alone.
  return found ? found : commonPoint.get();
}

void PointContainer::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  DragDrop::SetParent(*cpt, this);
  if (engine::Transform* anchor = GetRefernce(cpt)) {
    // "points" sits at the container's origin, so an anchor's local position is a position in
    // the container.
    cpt->transform()->SetLocalPosition(anchor->localPosition());
  }
  cpt->SetContainer(this);
  ContainerComponent::ComeIn(cpt);
}

void PointContainer::SaveData() {
  ContainerComponent::SaveData();
  jObject["lc"] = limitCount;
  jObject["mode"] = static_cast<int>(mode);
}

void PointContainer::GetData() {
  ContainerComponent::GetData();
  if (jObject.contains("mode")) mode = static_cast<PointMode>(Model::RecordJson::ReadInt(jObject, "mode", 0));
  // A missing limit reads as 0, which means unlimited just like the field's default of -1.
  limitCount = Model::RecordJson::ReadInt(jObject, "lc", 0);
}

}  // namespace Rindle::Component::Container
