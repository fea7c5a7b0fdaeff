#pragma once
// One road's polyline, copied from the road's 2D edge collider. The points are taken as world
// coordinates: the road objects sit at the world origin without rotation or scale.
#include <vector>

#include "Scripts/Map/ContactPoint2D.h"
#include "engine/math/Math.h"

namespace engine {
class EdgeCollider2D;
}

namespace Rindle::Map {

class Edge {
 public:
  Edge() = default;
  explicit Edge(std::vector<engine::Vector2> pts) : points(std::move(pts)) {}
  // Copies the collider's points; a missing collider gives an edge without points.
  Edge(const engine::EdgeCollider2D* collider);  // NOLINT: converts like the collider itself
  virtual ~Edge() = default;

  virtual void Dispose(bool disposing);
  virtual void Dispose() { Dispose(true); }

  engine::Vector2 operator[](int i) const { return points[static_cast<size_t>(i)]; }
  // More than two points: a bent road.
  bool Brokenline() const { return points.size() > 2; }
  // -1 without points.
  int PointCount() const { return points.empty() ? -1 : static_cast<int>(points.size()); }

  std::vector<ContactPoint2D> GetContacts(const Edge& other) const;
  // The crossing test; when `contacts` is given the crossing is appended to it. Two straight
  // edges always record the crossing of their lines, even when the segments do not meet.
  bool Intersects(const Edge& other, std::vector<ContactPoint2D>* contacts) const;
  bool Intersects(const Edge& other) const { return Intersects(other, nullptr); }

  // Whether segment a-b crosses segment c-d.
  static bool IsIntersection(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Vector2 d);
  // The point of segment p3-p4 on the line p1-p2.
  static engine::Vector2 Inter(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3, engine::Vector2 p4);
  static float Cross(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3, engine::Vector2 p4);
  static float Area(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3);
  static float fArea(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 p3);
  // The point of the polyline nearest to `point`; `point` itself without points.
  engine::Vector2 ClosestPoint(engine::Vector2 point) const;
  // Writes the points back into a collider.
  void ToCollider(engine::EdgeCollider2D* collider) const;

  std::vector<engine::Vector2> points;
  bool disposedValue = false;
};

}  // namespace Rindle::Map
