#pragma once
// The ray a camera casts through a screen point. The physics module owns engine::Ray when it
// is present; this stand-in has the same shape (origin, direction, GetPoint).
#if __has_include("engine/physics/Ray.h")
#include "engine/physics/Ray.h"
#else
#include "engine/math/Math.h"

namespace engine {
struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
  Ray() = default;
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
}  // namespace engine
#endif
