/*
 * Builds the elements of a pick chain and orders two candidates by their chains.
 */
#include "Scripts/Manager/ClickWeight.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace Rindle::Manager {

// A null transform keeps the stored order and a depth of 0.
ClickWeight ClickWeight::Of(engine::Transform* transform, int storedOrder, int clickWeight) {
  int order = storedOrder;
  float z = 0;
  if (transform) {
    engine::GameObject* go = transform->gameObject();
    if (auto* group = go->GetComponent<engine::SortingGroup>()) {
      order = group->sortingOrder();
    } else if (auto* renderer = go->GetComponent<engine::Renderer>()) {
      order = renderer->sortingOrder();
    }
    z = transform->position().z;
  }
  return ClickWeight(order, z, clickWeight, transform);
}

int ClickInfos::CompareTo(const ClickInfos& other) const {
  size_t pairs = std::min(orders.size(), other.orders.size());
  // Counts from the back, where the outermost parents are. Higher weight wins, then higher order,
  // then smaller z.
  for (size_t i = 1; i <= pairs; ++i) {
    const ClickWeight& a = orders[orders.size() - i];
    const ClickWeight& b = other.orders[other.orders.size() - i];
    if (a.weight != b.weight) return a.weight > b.weight ? -1 : 1;
    if (a.order != b.order) return a.order > b.order ? -1 : 1;
    // Unordered depths (NaN) count as equal.
    if (a.z < b.z) return -1;
    if (b.z < a.z) return 1;
  }
  // When all shared outer levels tie, the longer chain goes first: a child with two elements is
  // picked before its parent with one.
  if (orders.size() != other.orders.size()) return orders.size() > other.orders.size() ? -1 : 1;
  return 0;
}

}  // namespace Rindle::Manager
