#pragma once
// Where two roads cross. The edges are identities (which road the crossing belongs to and which
// road it meets); they are compared, never read through, so a crossing may outlive its roads.
#include "engine/math/Math.h"

namespace Rindle::Map {

class Edge;

struct ContactPoint2D {
  engine::Vector2 point{0, 0};
  const Edge* edge = nullptr;
  const Edge* otherEdge = nullptr;

  ContactPoint2D() = default;
  ContactPoint2D(engine::Vector2 p, const Edge* e, const Edge* other) : point(p), edge(e), otherEdge(other) {}
};

}  // namespace Rindle::Map
