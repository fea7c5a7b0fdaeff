/*
 * Keeps the road registries and finds routes between roads. A road registers itself when built,
 * then collects its crossings with roads of the other kind once those exist. Routes are put
 * together from these stored crossings, and a road is recognised in them by the address of its
 * edge. Disposal takes the road out of the registries again.
 */
#include "Scripts/Map/LineArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Random.h"

namespace Rindle::Map {

using engine::Vector2;

namespace {
void Remove(std::vector<LineArea*>& list, LineArea* area) {
  list.erase(std::remove(list.begin(), list.end(), area), list.end());
}
}  // namespace

LineArea::LineArea(engine::Transform* road, LineType type, int index) {
  ID = m_Counter;
  m_Counter += 1;
  m_transform = road;
  engine::EdgeCollider2D* collider = road ? road->GetComponent<engine::EdgeCollider2D>() : nullptr;
  // Contacts store this edge's address as the road's identity, so it must not be replaced once
  // crossings are collected.
  m_line = std::make_unique<Edge>(collider);
  Type = type;
  m_Index = index;
  name = std::string(TypeName(type)) + "_" + std::to_string(index);
  if (road) road->gameObject()->SetName(name);
  (type == LineType::Horizontal ? Horizontals : Verticals).push_back(this);
  AllAreas.push_back(this);
}

LineArea::~LineArea() { Dispose(true); }

void LineArea::Dispose(bool disposing) {
  if (disposedValue) return;
  if (disposing) {
    m_transform = nullptr;
    if (m_line) m_line->Dispose();
    Remove(Type == LineType::Horizontal ? Horizontals : Verticals, this);
    // Type decides which list is searched, so it must not change after construction. The flag
    // makes the destructor's later call do nothing.
    Remove(AllAreas, this);
  }
  disposedValue = true;
}

void LineArea::GetContacts() {
  // Sees just the roads registered so far, so build them all first. Results are appended, so a
  // second call would store every crossing twice.
  const auto& others = Type == LineType::Horizontal ? Verticals : Horizontals;
  for (LineArea* other : others) {
    if (!other || !other->m_line || !m_line) continue;
    auto found = m_line->GetContacts(*other->m_line);
    m_ContactPoints.insert(m_ContactPoints.end(), found.begin(), found.end());
  }
}

LineArea* LineArea::GetNear(Vector2& point) {
  if (m_ContactPoints.empty()) return nullptr;
  const ContactPoint2D* nearest = &m_ContactPoints[0];
  // The caller's point is overwritten only after the loop, because each distance is measured from
  // its original value.
  float best = Vector2::Distance(point, nearest->point);
  for (const ContactPoint2D& c : m_ContactPoints) {
    float d = Vector2::Distance(point, c.point);
    if (d < best) {
      best = d;
      nearest = &c;
    }
  }
  point = nearest->point;
  const auto& others = Type == LineType::Horizontal ? Verticals : Horizontals;
  // The contact knows only the edge, so the owning road is looked up by address. Null comes back
  // if that road has left the registry.
  for (LineArea* other : others)
    if (other && other->m_line.get() == nearest->otherEdge) return other;
  return nullptr;
}

ContactPoint2D LineArea::GetContacts(const LineArea* area1, const LineArea* area2) {
  if (area1 && area2) {
    // Reads area1's stored crossings alone, so GetContacts() must have run on area1.
    for (const ContactPoint2D& c : area1->m_ContactPoints)
      if (c.otherEdge == area2->m_line.get()) return c;
  }
  return ContactPoint2D();
}

LineArea* LineArea::RandomWays(const LineArea* line) {
  // Drawing until the id differs never ends when no other road exists; draw among the others
  // directly, which gives each of them the same chance.
  std::vector<LineArea*> others;
  for (LineArea* a : AllAreas)
    if (a && (!line || a->ID != line->ID)) others.push_back(a);
  if (others.empty()) return nullptr;
  return others[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(others.size())))];
}

Vector2 LineArea::RandomPos(const LineArea* area) {
  float t = engine::Random::value();
  if (!area || !area->m_line || area->m_line->points.empty()) return Vector2(0, 0);
  const auto& p = area->m_line->points;
  if (p.size() < 2) return p[0];
  return p[0] + (p[1] - p[0]) * t;
}

std::vector<Vector2> LineArea::RandomWays(LineArea* area, Vector2 position, LineArea*& targetArea) {
  targetArea = RandomWays(area);
  std::vector<Vector2> route;
  if (!area || !targetArea) return route;
  // Take horizontal roads at y = 0 and y = 4, a vertical one at x = 3, and a start at (2,0) on the
  // lower road. The route is (3,0), (3,4), then a random point of the upper road.
  if (targetArea->Type == area->Type) {
    // Parallel roads: over the nearest crossing onto a cross road, then onto the target.
    LineArea* near = area->GetNear(position);
    // GetNear has already moved position onto the crossing, so this is the first turn and not the
    // starting point.
    route.push_back(position);
    route.push_back(GetContacts(near, targetArea).point);
  } else {
    // Roads of different kinds meet directly, so one turn is enough.
    route.push_back(GetContacts(area, targetArea).point);
  }
  route.push_back(RandomPos(targetArea));
  return route;
}

}  // namespace Rindle::Map
