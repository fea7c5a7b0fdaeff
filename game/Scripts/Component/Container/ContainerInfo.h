#pragma once
// One candidate of a drop search, and the search itself. Candidates sort by container order
// (larger first), then by the depth of the range's centre (smaller z first); the first takes the
// dropped object, and the room's ground takes it when nothing accepts it.
#include <cstdint>
#include <vector>

#include "Scripts/Component/Container/IContainer.h"

namespace Rindle::Component::Container {

class ContainerInfo {
 public:
  explicit ContainerInfo(IContainer* container);
  // The container on the object's own scene object.
  explicit ContainerInfo(BaseComponent* component);

  int32_t order = 0;
  IContainer* container = nullptr;
  float spaceZ = 0;

  // -1 when this comes first, 1 when `other` does, 0 on a tie.
  int CompareTo(const ContainerInfo& other) const;

  // Every accepting candidate, best first: the active room containers in `roomContainers` that
  // accept the object, then the characters' containers that accept it (not asked whether they
  // are active). The sort is stable, so exact ties keep the search order.
  static std::vector<ContainerInfo> GetContainers(BaseComponent* componet,
                                                  const std::vector<IContainer*>& roomContainers,
                                                  const std::vector<IContainer*>& characterContainers);
  // The same over the shown room's containers and the roster.
  static std::vector<ContainerInfo> GetContainers(BaseComponent* componet);
  // The best candidate, else (with a warning) the room's ground.
  static IContainer* GetContainer(BaseComponent* cpt);
};

}  // namespace Rindle::Component::Container

namespace Rindle::Manager {

// Compares two containers by order, larger first. Nothing sorts with it.
class SortIContainer {
 public:
  int Compare(Component::Container::IContainer* x, Component::Container::IContainer* y) const;
};

}  // namespace Rindle::Manager
