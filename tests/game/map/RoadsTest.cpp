/*
 * Checks the crossing maths of Edge on bare coordinates first, then the LineArea road network
 * built on top of it. The tests of crossings and routes add roads through the fixture and call
 * ConnectAll to store where they meet before they query anything. Roads register themselves in
 * static lists, so lookups and random draws depend on which roads exist at that moment.
 */
#include <cmath>

#include "Scripts/Map/Edge.h"
#include "game/map/MapFixture.h"

namespace map_test {

using Rindle::Map::ContactPoint2D;
using Rindle::Map::Edge;

struct SegCase {
  const char* what;
  Vector2 a, b, c, d;
  bool crosses;
};

// Touching at one point counts as crossing: (1,0) ends the first segment and lies inside the
// second. Collinear segments that share x 1 to 2 give false, and so does a zero-length segment,
// even when its point lies on the other one as (0,0) does here.
TEST(EdgeMaths, SegmentCrossingTable) {
  const SegCase cases[] = {
      {"plain X", {-1, 0}, {1, 0}, {0, -1}, {0, 1}, true},
      {"disjoint", {-1, 0}, {1, 0}, {5, -1}, {5, 1}, false},
      {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false},
      {"collinear overlap", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false},
      {"touching at an end", {-1, 0}, {1, 0}, {1, -1}, {1, 1}, true},
      {"zero-length first", {0, 0}, {0, 0}, {-1, -1}, {1, 1}, false},
      {"zero-length second", {-1, 0}, {1, 0}, {0, 0}, {0, 0}, false},
      {"both zero-length", {2, 2}, {2, 2}, {2, 2}, {2, 2}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Edge::IsIntersection(c.a, c.b, c.c, c.d), c.crosses) << c.what;
}

// The line through p1-p2 has no ends here, and the expected points fit p3 and p4 weighted by each
// other's distance from it. In the first row p3 is 1 away and p4 is 3 away, so y is -1 * 3/4 + 3 *
// 1/4 = 0.
struct InterCase {
  const char* what;
  Vector2 p1, p2, p3, p4, expected;
};

TEST(EdgeMaths, CrossingPointIsAlwaysFinite) {
  const InterCase cases[] = {
      {"perpendicular", {-1, 0}, {1, 0}, {0.5f, -1}, {0.5f, 3}, {0.5f, 0}},
      {"beyond the end of p1-p2", {0, 0}, {1, 0}, {4, 2}, {4, -1}, {4, 0}},
      {"slanted", {0, 0}, {2, 2}, {0, 2}, {2, 0}, {1, 1}},
      // Parallel segments weigh both ends equally.
      {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5f, 1}},
      // No single crossing: the start of the second segment, never a division by zero.
      {"collinear", {0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 0}},
      {"zero-length line", {1, 1}, {1, 1}, {0, 0}, {0, 5}, {0, 0}},
      {"zero-length segment on the line", {0, 0}, {1, 0}, {3, 0}, {3, 0}, {3, 0}},
  };
  for (const auto& c : cases) {
    Vector2 p = Edge::Inter(c.p1, c.p2, c.p3, c.p4);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.what;
    EXPECT_NEAR(p.x, c.expected.x, 1e-4) << c.what;
    EXPECT_NEAR(p.y, c.expected.y, 1e-4) << c.what;
  }
}

TEST(EdgeMaths, StraightRoadsAlwaysRecordBentRoadsOnlyWhereTheyCross) {
  Edge a({{-1, 0}, {1, 0}});
  Edge farAway({{5, -1}, {5, 1}});
  auto straight = a.GetContacts(farAway);
  ASSERT_EQ(straight.size(), 1u);  // recorded although the segments miss each other
  EXPECT_FALSE(a.Intersects(farAway));
  EXPECT_NEAR(straight[0].point.x, 5, 1e-4);
  EXPECT_EQ(straight[0].edge, &a);
  EXPECT_EQ(straight[0].otherEdge, &farAway);

  // The crossing is on bent's second segment: from (0,0) to (2,1) it reaches y 0.5 at x 1, inside
  // bentCrossing's first segment.
  Edge bent({{-2, 0}, {0, 0}, {2, 1}});
  Edge bentCrossing({{1, -3}, {1, 3}, {1, 4}});
  Edge bentMissing({{-5, 5}, {-4, 6}, {-3, 7}});
  auto crossing = bent.GetContacts(bentCrossing);
  ASSERT_EQ(crossing.size(), 1u);
  EXPECT_NEAR(crossing[0].point.x, 1, 1e-4);
  EXPECT_NEAR(crossing[0].point.y, 0.5f, 1e-4);
  EXPECT_TRUE(bent.GetContacts(bentMissing).empty());

  // A bent road against a straight one is tested on first segments only.
  auto mixed = bent.GetContacts(Edge({{-1, -1}, {-1, 1}}));
  // Bent's first segment, (-2,0) to (0,0), meets x = -1 at (-1,0). The other edge was a temporary
  // and is gone by now, so mixed[0].otherEdge must not be read.
  EXPECT_EQ(mixed.size(), 1u);
}

TEST(EdgeMaths, EdgesWithoutASegmentCrossNothing) {
  Edge none;
  Edge single({{0, 0}});
  Edge road({{-1, 0}, {1, 0}});
  for (const Edge* e : {&none, &single}) {
    EXPECT_TRUE(e->GetContacts(road).empty());
    EXPECT_TRUE(road.GetContacts(*e).empty());
  }
  EXPECT_EQ(none.PointCount(), -1);
  EXPECT_EQ(road.PointCount(), 2);
  EXPECT_FALSE(road.Brokenline());
  EXPECT_NEAR(road.ClosestPoint({0.5f, 3}).y, 0, 1e-5);
}

class RoadsTest : public MapFixture {};

TEST_F(RoadsTest, RoadsAreNamedRegisteredAndCountedAcrossVisits) {
  int first = LineArea::m_Counter;
  auto* h0 = H(0);
  auto* v0 = V(0);
  auto* h1 = H(5);
  // The number in a name counts roads of one kind, while ID counts both kinds together: h1 is the
  // second horizontal but the third road, hence first + 2.
  EXPECT_EQ(h0->name, "Horizontal_0");
  EXPECT_EQ(h1->name, "Horizontal_1");
  EXPECT_EQ(v0->name, "Vertical_0");
  EXPECT_EQ(h1->m_transform->gameObject()->name(), "Horizontal_1");
  EXPECT_EQ(h0->ID, first);
  EXPECT_EQ(h1->ID, first + 2);
  EXPECT_EQ(LineArea::AllAreas, (std::vector<LineArea*>{h0, v0, h1}));
  EXPECT_EQ(LineArea::Horizontals, (std::vector<LineArea*>{h0, h1}));

  // Destroying a road takes it out of the static lists. h0, v0 and h1 dangle from here on.
  roads.clear();
  EXPECT_TRUE(LineArea::AllAreas.empty());
  EXPECT_TRUE(LineArea::Horizontals.empty());
  EXPECT_TRUE(LineArea::Verticals.empty());
  EXPECT_EQ(H(0)->ID, first + 3);  // ids keep counting
}

TEST_F(RoadsTest, CrossingsFollowTheOtherKindsOrder) {
  auto* v = V(0);
  H(-5);
  H(0);
  H(5);
  ConnectAll();
  ASSERT_EQ(v->m_ContactPoints.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(v->m_ContactPoints[i].otherEdge, LineArea::Horizontals[i]->m_line.get());
    EXPECT_NEAR(v->m_ContactPoints[i].point.y, -5 + 5 * i, 1e-4);
  }
  EXPECT_EQ(LineArea::Horizontals[0]->m_ContactPoints.size(), 1u);
}

TEST_F(RoadsTest, NearestCrossing) {
  auto* v = V(0);
  auto* h0 = H(-5);
  auto* h1 = H(5);
  ConnectAll();
  // GetNear takes the position by reference and overwrites it with the crossing found: from y 4,
  // h1 is 1 away and h0 is 9, so p.y becomes 5. With no crossing it returns null and leaves the
  // position alone.
  Vector2 p(0, 4);
  EXPECT_EQ(v->GetNear(p), h1);
  EXPECT_NEAR(p.y, 5, 1e-4);
  Vector2 mid(0, 0);  // equal distances: the first crossing wins
  EXPECT_EQ(v->GetNear(mid), h0);

  auto* lonely = V(50, 100, 200);  // its own crossings were never computed
  Vector2 q(7, 7);
  EXPECT_EQ(lonely->GetNear(q), nullptr);
  EXPECT_NEAR(q.x, 7, 1e-6);

  // A pair without a stored contact yields null edges and point (0,0). As (0,0) can be a real
  // crossing too, test edge, not point.
  ContactPoint2D none = LineArea::GetContacts(lonely, h0);
  EXPECT_EQ(none.edge, nullptr);
  EXPECT_EQ(none.otherEdge, nullptr);
  EXPECT_NEAR(none.point.x, 0, 1e-6);
  EXPECT_EQ(LineArea::GetContacts(nullptr, h0).edge, nullptr);
}

TEST_F(RoadsTest, RandomWaysNeverPicksTheSameRoadAndEndsWithOneRoad) {
  auto* only = V(0);
  EXPECT_EQ(LineArea::RandomWays(only), nullptr);  // no other road: no endless draw
  // target starts non-null to prove that a failed draw overwrites it with null.
  LineArea* target = only;
  EXPECT_TRUE(LineArea::RandomWays(only, {0, 0}, target).empty());
  EXPECT_EQ(target, nullptr);

  auto* h = H(0);
  auto* h2 = H(3);
  bool seen[2] = {false, false};
  for (int i = 0; i < 200; ++i) {
    LineArea* next = LineArea::RandomWays(only);
    ASSERT_NE(next, only);
    seen[next == h ? 0 : 1] = true;
    EXPECT_TRUE(next == h || next == h2);
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(RoadsTest, RouteTable) {
  auto* v0 = V(0);
  auto* v1 = V(8);
  auto* h0 = H(-4);
  H(4);
  ConnectAll();
  struct Case {
    LineArea* from;
    Vector2 pos;
  };
  const Case cases[] = {{v0, {0, 3}}, {v0, {0, -3}}, {h0, {5, -4}}, {v1, {8, 0.1f}}};
  for (const auto& c : cases) {
    for (int draw = 0; draw < 30; ++draw) {
      LineArea* target = nullptr;
      auto route = LineArea::RandomWays(c.from, c.pos, target);
      ASSERT_NE(target, nullptr);
      ASSERT_NE(target, c.from);
      Vector2 last = route.back();
      const auto& tp = target->m_line->points;
      // The end lies on the target's first segment.
      EXPECT_NEAR(Rindle::Map::Edge::Area(tp[0], tp[1], last), 0, 1e-3);
      // Roads of one kind do not meet here, so the walker changes over a crossing road. From v0 at
      // (0,3) the nearest crossing is (0,4); the route then goes to (8,4) on v1 and to an end
      // point there. A target of the other kind needs just the shared crossing and the end point.
      if (target->Type == c.from->Type) {
        ASSERT_EQ(route.size(), 3u);
        Vector2 nearPt = c.pos;
        LineArea* cross = c.from->GetNear(nearPt);
        EXPECT_TRUE(route[0] == nearPt);
        EXPECT_TRUE(route[1] == LineArea::GetContacts(cross, target).point);
      } else {
        ASSERT_EQ(route.size(), 2u);
        EXPECT_TRUE(route[0] == LineArea::GetContacts(c.from, target).point);
      }
    }
  }
}

TEST_F(RoadsTest, RoadWithoutColliderOrShortEdgeIsHarmless) {
  auto* bare = engine::GameObject::Create("bare");
  roads.push_back(std::make_unique<LineArea>(bare->transform(), LineArea::LineType::Horizontal, 0));
  auto* noSeg = AddRoad(LineArea::LineType::Vertical, {{3, 3}});
  // A complete road gives the other two a possible partner; without it, their empty contact lists
  // would prove less.
  V(0);
  ConnectAll();
  EXPECT_TRUE(roads[0]->m_ContactPoints.empty());
  EXPECT_TRUE(noSeg->m_ContactPoints.empty());
  Vector2 p = LineArea::RandomPos(roads[0].get());
  EXPECT_NEAR(p.x, 0, 1e-6);
  EXPECT_NEAR(LineArea::RandomPos(noSeg).x, 3, 1e-6);
  LineArea* target = nullptr;
  for (int i = 0; i < 20; ++i) LineArea::RandomWays(roads[0].get(), {1, 1}, target);  // no throw, no crash
}

}  // namespace map_test
