#pragma once
// A half-line: origin and unit direction. Cameras make them through screen points; the
// physics ray casts take them.
#include "engine/math/Math.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
  Ray() = default;
  // The direction is normalised (a zero direction stays zero and hits nothing).
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
