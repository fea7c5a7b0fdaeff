/*
 * Answers geometry queries on a triangulated picture and converts it to local units. Area and hit
 * tests read a shape's indices three at a time as triangles. The bounding-box code relies on the
 * rectangle stored with each shape, so code that moves vertices must update that rectangle too, as
 * ToLocalUnits does.
 */
#include "engine/vector/VectorPicture.h"

#include <algorithm>
#include <cmath>

namespace engine {

float VectorShape::Area() const {
  double s = 0;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vector2& a = vertices[indices[i]];
    const Vector2& b = vertices[indices[i + 1]];
    const Vector2& c = vertices[indices[i + 2]];
    // The absolute value per triangle keeps opposite windings from cancelling out.
    s += std::fabs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                   (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x)) * 0.5;
  }
  return static_cast<float>(s);
}

bool VectorShape::ContainsPoint(Vector2 p) const {
  if (p.x < bounds.xMin() || p.x > bounds.xMax() || p.y < bounds.yMin() || p.y > bounds.yMax()) return false;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vector2& a = vertices[indices[i]];
    const Vector2& b = vertices[indices[i + 1]];
    const Vector2& c = vertices[indices[i + 2]];
    float d1 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    float d2 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
    float d3 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
    bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
    bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
    // Only mixed signs mean outside, so either winding works and edge points count as inside. For
    // (0,0), (4,0), (0,4) and p = (1,1) the values are 4, 8 and 4, a hit.
    if (!(hasNeg && hasPos)) return true;
  }
  return false;
}

int VectorPicture::PickTopmost(Vector2 p) const {
  for (int i = static_cast<int>(shapes.size()) - 1; i >= 0; --i) {
    const VectorShape& s = shapes[static_cast<size_t>(i)];
    // A fully transparent fill lets the pick fall through to the shape below.
    if (s.fill.a <= 0) continue;
    if (s.ContainsPoint(p)) return i;
  }
  return -1;
}

const VectorShape* VectorPicture::FindShape(std::string_view id) const {
  for (const VectorShape& s : shapes)
    if (s.id == id) return &s;
  return nullptr;
}

Rect VectorPicture::ContentBounds() const {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const VectorShape& s : shapes) {
    if (s.vertices.empty()) continue;
    // Starting from the first shape that has vertices keeps the origin from being pulled into the
    // union.
    if (!any) {
      x0 = s.bounds.xMin(); y0 = s.bounds.yMin(); x1 = s.bounds.xMax(); y1 = s.bounds.yMax();
      any = true;
    } else {
      x0 = std::min(x0, s.bounds.xMin()); y0 = std::min(y0, s.bounds.yMin());
      x1 = std::max(x1, s.bounds.xMax()); y1 = std::max(y1, s.bounds.yMax());
    }
  }
  return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

VectorPicture ToLocalUnits(const VectorPicture& picture, float pixelsPerUnit, Vector2 pivot) {
  if (!(pixelsPerUnit > 0)) pixelsPerUnit = 100.0f;
  const Rect& vb = picture.viewBox;
  // The pivot is a fraction of the view box, measured from its top. A 200 by 100 box at (0,0) with
  // pivot (0.5, 0.5) and 100 pixels per unit has origin (100, 50), so corner (200, 0) maps to (1,
  // 0.5).
  Vector2 origin{vb.x + pivot.x * vb.width, vb.y + pivot.y * vb.height};
  auto map = [&](Vector2 v) { return Vector2{(v.x - origin.x) / pixelsPerUnit, (origin.y - v.y) / pixelsPerUnit}; };
  VectorPicture out;
  Vector2 a = map({vb.xMin(), vb.yMax()}), b = map({vb.xMax(), vb.yMin()});
  out.viewBox = Rect(a.x, a.y, b.x - a.x, b.y - a.y);
  out.shapes.reserve(picture.shapes.size());
  for (const VectorShape& s : picture.shapes) {
    VectorShape t = s;
    for (Vector2& v : t.vertices) v = map(v);
    // The y flip mirrors the winding; swap two corners of every triangle to undo it.
    for (size_t i = 0; i + 2 < t.indices.size(); i += 3) std::swap(t.indices[i + 1], t.indices[i + 2]);
    // After the flip the old yMax becomes the lower edge, so pairing it with xMin keeps the height
    // positive.
    Vector2 lo = map({s.bounds.xMin(), s.bounds.yMax()}), hi = map({s.bounds.xMax(), s.bounds.yMin()});
    t.bounds = Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    out.shapes.push_back(std::move(t));
  }
  return out;
}

}  // namespace engine
