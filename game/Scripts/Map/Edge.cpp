/*
 * Geometry on road polylines, built on the 2D cross product: its sign tells the side of a line and
 * its size weighs the distance from it. Intersects combines the side test with the crossing point,
 * and GetContacts collects the result as contacts that carry both edges' addresses.
 */
#include "Scripts/Map/Edge.h"

#include <cmath>

#include "engine/physics2d/Physics2D.h"

namespace Rindle::Map {

using engine::Vector2;

namespace {
float Cross2(Vector2 u, Vector2 v) { return u.x * v.y - u.y * v.x; }
// Zero counts as positive, so a point exactly on the line is taken to lie on the positive side.
int Sign(float v) { return v >= 0 ? 1 : -1; }
}  // namespace

Edge::Edge(const engine::EdgeCollider2D* collider) {
  if (collider) points = collider->points();
}

void Edge::Dispose(bool disposing) {
  if (disposedValue) return;
  if (disposing) {
    points.clear();
    points.shrink_to_fit();
  }
  disposedValue = true;
}

// The segments cross when each one's ends lie on different sides of the other. For (0,0)-(2,2) and
// (0,2)-(2,0) the products are 4 and -4, then 4 and -4, so both pairs differ.
bool Edge::IsIntersection(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  int s1 = Sign(Cross2(a - c, d - c));
  int s2 = Sign(Cross2(b - c, d - c));
  if (s1 == s2) return false;
  int s3 = Sign(Cross2(d - a, b - a));
  int s4 = Sign(Cross2(c - a, b - a));
  return s3 != s4;
}

Vector2 Edge::Inter(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4) {
  float a = std::fabs(Cross2(p2 - p1, p3 - p1));
  float b = std::fabs(Cross2(p2 - p1, p4 - p1));
  // Parallel or collinear lines, or a zero-length p1-p2, have no single crossing: take the
  // start of p3-p4 rather than dividing by zero.
  if (!(a + b > 0) || !std::isfinite(a + b)) return p3;
  // Each end is weighted by the other end's distance from the line. With p1-p2 from (0,0) to
  // (4,0), p3 (1,3) and p4 (1,-1), a is 12 and b is 4, which gives (1,0).
  return (p4 * a + p3 * b) / (a + b);
}

float Edge::Cross(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4) { return Cross2(p2 - p1, p4 - p3); }
// Not halved, so (0,0), (1,0), (0,1) gives 1; the sign is positive for counter-clockwise points.
float Edge::Area(Vector2 p1, Vector2 p2, Vector2 p3) { return Cross2(p2 - p1, p3 - p1); }
float Edge::fArea(Vector2 p1, Vector2 p2, Vector2 p3) { return std::fabs(Area(p1, p2, p3)); }

bool Edge::Intersects(const Edge& other, std::vector<ContactPoint2D>* contacts) const {
  // A road needs a segment; fewer than two points crosses nothing.
  if (points.size() < 2 || other.points.size() < 2) return false;
  if (points.size() > 2 && other.points.size() > 2) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      for (size_t j = 0; j + 1 < other.points.size(); ++j) {
        if (IsIntersection(points[i], points[i + 1], other.points[j], other.points[j + 1])) {
          if (contacts)
            contacts->emplace_back(Inter(points[i], points[i + 1], other.points[j], other.points[j + 1]), this,
                                   &other);
          // The first crossing ends the search, so two bent edges record at most one contact.
          return true;
        }
      }
    }
    return false;
  }
  if (contacts) contacts->emplace_back(Inter(points[0], points[1], other.points[0], other.points[1]), this, &other);
  return IsIntersection(points[0], points[1], other.points[0], other.points[1]);
}

std::vector<ContactPoint2D> Edge::GetContacts(const Edge& other) const {
  std::vector<ContactPoint2D> list;
  Intersects(other, &list);
  return list;
}

Vector2 Edge::ClosestPoint(Vector2 point) const {
  if (points.empty()) return point;
  Vector2 best = points[0];
  float bestDist = (point - best).sqrMagnitude();
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Vector2 a = points[i], ab = points[i + 1] - points[i];
    float len2 = ab.sqrMagnitude();
    // Projects the point onto the segment; a zero-length segment uses its start. For (5,1) on
    // (0,0)-(4,0), t is 20/16 = 1.25, and clamping to 1 gives the end (4,0).
    float t = len2 > 0 ? ((point - a).x * ab.x + (point - a).y * ab.y) / len2 : 0.0f;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    Vector2 q = a + ab * t;
    float dist = (point - q).sqrMagnitude();
    if (dist < bestDist) {
      bestDist = dist;
      best = q;
    }
  }
  return best;
}

void Edge::ToCollider(engine::EdgeCollider2D* collider) const {
  if (collider) collider->SetPoints(points);
}

}  // namespace Rindle::Map
