#pragma once
// Small rectangle of the painting surfaces and the drawer: origin is the corner with the smallest
// x and y; the four edge fields are kept in step with origin and size.
#include "engine/math/Math.h"

namespace Rindle::Halvo {

struct MyRect {
  engine::Vector2 _size;
  engine::Vector2 _origin;
  float xMin = 0, xMax = 0, yMin = 0, yMax = 0;

  MyRect() = default;
  MyRect(engine::Vector2 origin, engine::Vector2 size) : _size(size), _origin(origin) { Compute(); }
  MyRect(float x, float y, float width, float height) : _size(width, height), _origin(x, y) { Compute(); }
  // From an engine rectangle: its (x, y) is the origin.
  MyRect(const engine::Rect& rect) : MyRect(rect.x, rect.y, rect.width, rect.height) {}  // NOLINT

  engine::Vector2 Size() const { return _size; }
  void SetSize(engine::Vector2 size) { _size = size; Compute(); }
  float Width() const { return _size.x; }
  float Height() const { return _size.y; }
  engine::Vector2 Origin() const { return _origin; }
  void SetOrigin(engine::Vector2 origin) { _origin = origin; Compute(); }
  engine::Vector2 Min() const { return _origin; }
  engine::Vector2 Max() const { return _origin + _size; }
  engine::Vector2 Center() const { return _origin + _size / 2.0f; }
  engine::Vector2 Left() const { return {_origin.x, _origin.y + Height() / 2.0f}; }
  engine::Vector2 Right() const { return {_origin.x + Width(), _origin.y + Height() / 2.0f}; }
  engine::Vector2 Top() const { return {_origin.x + Width() / 2.0f, _origin.y + Height()}; }
  engine::Vector2 Bottom() const { return {_origin.x + Width() / 2.0f, _origin.y}; }
  engine::Vector2 TopLeft() const { return {_origin.x, _origin.y + Height()}; }
  engine::Vector2 BottomRight() const { return {_origin.x + Width(), _origin.y}; }
  float Area() const { return Width() * Height(); }

  // Left and bottom edges are inside, right and top edges outside.
  bool Contains(engine::Vector2 point) const {
    return xMin <= point.x && point.x < xMax && yMin <= point.y && point.y < yMax;
  }
  // Strictly inside on all four sides, so a rectangle does not contain itself.
  bool Contains(const MyRect& rect) const {
    return xMin < rect.xMin && xMax > rect.xMax && yMin < rect.yMin && yMax > rect.yMax;
  }
  // Touching edges do not overlap.
  bool Overlaps(const engine::Rect& other) const {
    return xMin < other.x + other.width && other.x < xMax && yMin < other.y + other.height && other.y < yMax;
  }

  MyRect Clone() const {
    MyRect r = *this;
    r.Compute();
    return r;
  }
  void Compute() {
    xMin = _origin.x;
    xMax = _origin.x + _size.x;
    yMin = _origin.y;
    yMax = _origin.y + _size.y;
  }

  // To an engine rectangle: its position is this rectangle's centre, not the origin.
  operator engine::Rect() const {  // NOLINT
    engine::Vector2 c = Center();
    return {c.x, c.y, _size.x, _size.y};
  }
};

}  // namespace Rindle::Halvo
