#pragma once
// One road of the town map with its crossings, and the registries of all roads. The registries
// hold the roads built for the current stay on the map, in creation order, and do not own them:
// whoever builds a road (the map hub) keeps it and disposes it, which takes it out of the
// registries.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Map/ContactPoint2D.h"
#include "Scripts/Map/Edge.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace Rindle::Map {

class LineArea {
 public:
  enum class LineType { Vertical = 0, Horizontal = 1 };

  static inline std::vector<LineArea*> Verticals;
  static inline std::vector<LineArea*> Horizontals;
  static inline std::vector<LineArea*> AllAreas;
  // Next id; never reset, so ids keep counting up across visits.
  static inline int m_Counter = 0;

  // `road` carries the road's 2D edge collider; the road's object is renamed after the road.
  LineArea(engine::Transform* road, LineType type, int index);
  virtual ~LineArea();
  LineArea(const LineArea&) = delete;
  LineArea& operator=(const LineArea&) = delete;

  virtual void Dispose(bool disposing);
  virtual void Dispose() { Dispose(true); }

  // Fills m_ContactPoints with the crossings with every road of the other kind.
  void GetContacts();
  // The crossing nearest to `point` (the first of equals); `point` becomes it. Returns the road
  // of the other kind met there, or null (and `point` unchanged) without crossings.
  LineArea* GetNear(engine::Vector2& point);

  // The first crossing of area1 with area2; a crossing at (0, 0) without edges when there is none.
  static ContactPoint2D GetContacts(const LineArea* area1, const LineArea* area2);
  // Another road, drawn uniformly; null when there is no other road.
  static LineArea* RandomWays(const LineArea* line);
  // A route from `position` on `area` to a random other road, stored in targetArea; empty (and
  // targetArea null) when there is no other road to go to.
  static std::vector<engine::Vector2> RandomWays(LineArea* area, engine::Vector2 position,
                                                 LineArea*& targetArea);
  // A random point of the road's first segment.
  static engine::Vector2 RandomPos(const LineArea* area);

  static const char* TypeName(LineType type) { return type == LineType::Vertical ? "Vertical" : "Horizontal"; }

  std::vector<ContactPoint2D> m_ContactPoints;
  LineType Type = LineType::Vertical;
  engine::Ref<engine::Transform> m_transform;
  std::unique_ptr<Edge> m_line;
  std::string name;
  int ID = 0;
  int m_Index = 0;
  bool disposedValue = false;
};

}  // namespace Rindle::Map
