#pragma once
// Pick records: one element of an object's pick chain, and one pick candidate with its chain.
// A chain runs from the object itself outward to its outermost parent with a sorting group;
// candidates compare from the outermost element inward.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Rindle::Manager {

struct ClickWeight {
  int order = 0;
  float z = 0;
  int weight = 0;
  engine::Ref<engine::Transform> transform;

  ClickWeight() = default;
  ClickWeight(int order, float z, int weight, engine::Transform* transform)
      : order(order), z(z), weight(weight), transform(transform) {}

  // What the object base builds its elements from: the order is its sorting group's, else its
  // renderer's, else `storedOrder`; z is the object's world z.
  static ClickWeight Of(engine::Transform* transform, int storedOrder, int clickWeight);
};

struct ClickInfos {
  std::vector<ClickWeight> orders;
  engine::Ref<engine::Transform> transform;

  // Negative when this candidate is picked before `other`.
  int CompareTo(const ClickInfos& other) const;
  void Add(const ClickWeight& w) { orders.push_back(w); }
};

}  // namespace Rindle::Manager
