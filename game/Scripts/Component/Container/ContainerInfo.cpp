/*
 * Finds which container takes a dropped object. GetContainer asks GetContainers for the accepting
 * candidates, sorted best first, and takes the front one, or the room's ground when the list is
 * empty. Each candidate copies its order and depth when built, so sorting does not query the
 * containers again.
 */
#include "Scripts/Component/Container/ContainerInfo.h"

#include <algorithm>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Model/SceneModel.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace Rindle::Component::Container {

// A null container leaves order and depth at 0.
ContainerInfo::ContainerInfo(IContainer* c) : container(c) {
  if (!c) return;
  order = c->order();
  spaceZ = c->GetRange().center.z;
}

ContainerInfo::ContainerInfo(BaseComponent* component)
    : ContainerInfo(component ? component->GetComponent<IContainer>() : nullptr) {}

int ContainerInfo::CompareTo(const ContainerInfo& other) const {
  // Order decides before depth: order 5 beats order 3 at whatever z, while at equal order z -1
  // comes before z 2.
  if (order > other.order) return -1;
  if (order < other.order) return 1;
  if (spaceZ < other.spaceZ) return -1;
  if (spaceZ > other.spaceZ) return 1;
  return 0;
}

std::vector<ContainerInfo> ContainerInfo::GetContainers(BaseComponent* componet,
                                                        const std::vector<IContainer*>& roomContainers,
                                                        const std::vector<IContainer*>& characterContainers) {
  std::vector<ContainerInfo> list;
  // An object is never taken by itself or by anything it holds (a plate by its own range,
  // a shelf by the basket standing on it): that would parent it under itself.
  auto own = [componet](IContainer* c) {
    // A container that is not a BaseComponent cannot be held, so it stays in the search.
    auto* box = dynamic_cast<BaseComponent*>(c);
    return componet && box && DragDrop::Holds(*componet, box);
  };
  // The holding check runs first, so CanComeIn is not asked of containers the object itself holds.
  for (IContainer* c : roomContainers)
    if (c && !own(c) && c->IsActive() && c->CanComeIn(componet)) list.emplace_back(c);
  for (IContainer* c : characterContainers)
    if (c && !own(c) && c->CanComeIn(componet)) list.emplace_back(c);
  std::stable_sort(list.begin(), list.end(),
                   [](const ContainerInfo& a, const ContainerInfo& b) { return a.CompareTo(b) < 0; });
  return list;
}

std::vector<ContainerInfo> ContainerInfo::GetContainers(BaseComponent* componet) {
  auto& services = ObjectServices::Get();
  std::vector<IContainer*> room;
  if (Model::SceneModel* model = services.ActiveSceneModel())
    for (auto& ref : model->containers)
      if (auto* c = dynamic_cast<IContainer*>(ref.get())) room.push_back(c);
  return GetContainers(componet, room, services.CharacterContainers());
}

IContainer* ContainerInfo::GetContainer(BaseComponent* cpt) {
  auto list = GetContainers(cpt);
  if (!list.empty()) return list.front().container;
  engine::Log::Warning(std::string("未检索到任何容器!已返回该场景的地面") + (cpt ? cpt->data->ToString() : "null"));
  BaseComponent* ground = ObjectServices::Get().Ground();
  // The ground is returned without asking CanComeIn. The result is null when the object is or
  // holds the ground, or when there is no ground that is a container, so callers have to check it.
  if (cpt && ground && DragDrop::Holds(*cpt, ground)) return nullptr;
  return dynamic_cast<IContainer*>(ground);
}

}  // namespace Rindle::Component::Container

namespace Rindle::Manager {

int SortIContainer::Compare(Component::Container::IContainer* x, Component::Container::IContainer* y) const {
  // Both pointers must be non-null; unlike CompareTo, equal orders tie whatever their depth.
  int16_t a = x->order(), b = y->order();
  if (a > b) return -1;
  if (a < b) return 1;
  return 0;
}

}  // namespace Rindle::Manager
