/*
 * Takes allowed objects until a matching lid closes it. m_Lid is the state behind this: ComeIn or
 * Init sets it, CanComeIn refuses everything while it is set, and ComeOut clears it when that same
 * lid leaves. The spot for the lid is the child "lidpos", which Reset creates if it is absent.
 */
#include "Scripts/Component/Container/MatchedContainer.h"

#include "Scripts/Component/Container/SortingHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Rindle::Component::Container {

using Model::ComponentType;

void MatchedContainer::Awake() {
  ContainerComponent::Awake();
  if (!m_LidPos) m_LidPos = engine::Ref<engine::Transform>(transform()->Find("lidpos"));
}

void MatchedContainer::Init() {
  ContainerComponent::Init();
  if (!m_LidPos) m_LidPos = engine::Ref<engine::Transform>(transform()->Find("lidpos"));
  // A lid restored on the container closes it again, so that it takes no food and no second lid.
  for (BaseComponent* c : LiveChildren()) {
    if (c->data->componetType == ComponentType::LidContainer && c->data->name == lidnName) {
      m_Lid = engine::Ref<BaseComponent>(c);
      break;
    }
  }
}

void MatchedContainer::Reset() {
  ContainerComponent::Reset();
  data->componetType = ComponentType::Container_Lid;
  if (!m_LidPos) m_LidPos = engine::Ref<engine::Transform>(transform()->Find("lidpos"));
  if (!m_LidPos) {
    engine::GameObject* go = engine::GameObject::Create("lidpos");
    // Passing false keeps the new child's local values, so it starts at the container's origin.
    go->transform()->SetParent(transform(), false);
    m_LidPos = engine::Ref<engine::Transform>(go->transform());
  }
}

bool MatchedContainer::CanComeIn(BaseComponent* cpt) {
  if (!cpt || m_Lid || cpt == this) return false;
  // A lid is judged by its name and the flat distance between the two positions, not by the type
  // list or range. Exactly LidReach away is already too far.
  if (cpt->data->componetType == ComponentType::LidContainer) {
    engine::Vector3 a = cpt->transform()->position(), b = transform()->position();
    float d = engine::Vector2::Distance({a.x, a.y}, {b.x, b.y});
    return cpt->data->name == lidnName && d < LidReach;
  }
  return Allows(cpt->data->componetType) && InRange(cpt) && Ray(cpt) && !IsLastContainer(cpt);
}

void MatchedContainer::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  DragDrop::SetParent(*cpt, this);
  if (cpt->data->componetType == ComponentType::LidContainer) {
    m_Lid = engine::Ref<BaseComponent>(cpt);
    engine::Vector3 p = m_LidPos ? m_LidPos->localPosition() : engine::Vector3{0, 0, 0};
    cpt->transform()->SetLocalPosition({p.x, p.y, -1});
    // The order rises with the number of live children, so the lid is drawn above a growing
    // content: three children give 8.
    cpt->SetSortingOrder(static_cast<int>(LiveChildren().size()) + 5);
  } else {
    std::vector<BaseComponent*> list;
    for (BaseComponent* c : LiveChildren())
      if (c != m_Lid.get()) list.push_back(c);
    SortingHelper::SortByZ(list, false);
  }
  ContainerComponent::ComeIn(cpt);
}

void MatchedContainer::ComeOut(const std::string& instanceId) {
  // The object is fetched before the base call, while its entry can still be found by id. It is
  // then compared with m_Lid, so taking out anything else leaves the container closed.
  auto* entry = m_Items.TryGet(instanceId);
  BaseComponent* leaving = entry ? entry->get() : nullptr;
  ContainerComponent::ComeOut(instanceId);
  if (leaving && leaving == m_Lid.get()) m_Lid = engine::Ref<BaseComponent>();
}

void MatchedContainer::SaveData() {
  ContainerComponent::SaveData();
  jObject["lidnName"] = lidnName;
  jObject["allowTypes"] = KindsToJson(allowTypes);
}

void MatchedContainer::GetData() {
  ContainerComponent::GetData();
  lidnName = Model::RecordJson::ReadString(jObject, "lidnName");
  // A record without this key keeps the current list. The key starts with a small letter here,
  // unlike the desk's "AllowTypes".
  if (jObject.contains("allowTypes")) allowTypes = KindsFromJson(jObject["allowTypes"]);
}

}  // namespace Rindle::Component::Container
