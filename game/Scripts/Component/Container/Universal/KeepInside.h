#pragma once
// The keep-inside rule of the move effects: a horizontal position x of an object moves just far
// enough for the object's box to lie within the container's range, or not at all.
#include "engine/physics/Bounds.h"

namespace Rindle::Component::Container::Universal {

inline float KeepInside(float x, const engine::Bounds& range, const engine::Bounds& item) {
  if (range.min().x - item.min().x > 0) return x + (range.min().x - item.min().x);
  if (range.max().x - item.max().x < 0) return x + (range.max().x - item.max().x);
  return x;
}

}  // namespace Rindle::Component::Container::Universal
