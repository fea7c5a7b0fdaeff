#include "Scripts/Map/FiedxNpc.h"
#include "Scripts/Map/Npc.h"
#include "game/map/MapFixture.h"

namespace map_test {

using Rindle::Map::FiedxNpc;
using Rindle::Map::Npc;

class WalkersTest : public MapFixture {};

struct StepCase {
  Vector3 from;
  Vector2 to;
  bool flipped;
};

TEST_F(WalkersTest, WalksAtItsSpeedFacingItsWay) {
  const StepCase cases[] = {{{8, 0, 0}, {0, 0}, true}, {{0, 0, 0}, {8, 0}, false}, {{0, 4, 0}, {0, -4}, false}};
  for (const auto& c : cases) {
    auto* go = Walker("lu", c.from);
    Npc npc(go->transform(), "lu");
    EXPECT_EQ(Anim(go), "hd");
    npc.Walk(c.to);
    EXPECT_EQ(Flip(go), c.flipped);
    EXPECT_EQ(Anim(go), "zou");
    Seconds(9.8f);  // 8 units take 10 s
    EXPECT_GT(Vector2::Distance(Vector2(go->transform()->position()), c.to), 0.05f);
    Seconds(0.4f);
    EXPECT_LT(Vector2::Distance(Vector2(go->transform()->position()), c.to), 1e-3f);
    npc.Dispose();
  }
}

TEST_F(WalkersTest, RouteThenPauseThenAnotherRoadNeverItsOwn) {
  auto* v0 = V(0);
  V(6);
  H(-3);
  H(3);
  ConnectAll();
  auto* go = Walker("lu", {0, 0, 0});
  Npc npc(go->transform(), "lu");
  npc.curArea = v0;
  npc.Walk();
  // Follow the walker through several legs of its own cycle: walk, stand 1 s, walk on.
  for (int leg = 0; leg < 5; ++leg) {
    LineArea* from = npc.curArea;
    LineArea* to = npc.targetArea;
    ASSERT_NE(to, nullptr);
    EXPECT_NE(to, from);
    EXPECT_EQ(Anim(go), "zou");
    int frames = 0;
    while (Anim(go) == "zou" && frames < 60 * 60) {
      Run(1);
      ++frames;
    }
    ASSERT_EQ(Anim(go), "hd") << "leg " << leg << " never ended";
    EXPECT_EQ(npc.curArea, to);
    EXPECT_LT(Vector2::Distance(Vector2(go->transform()->position()), npc.m_Paths.back()), 1e-3f);
    EXPECT_GE(npc.m_Paths.size(), 2u);
    EXPECT_LE(npc.m_Paths.size(), 3u);
    Seconds(0.9f);
    EXPECT_EQ(Anim(go), "hd");  // still pausing
    Seconds(0.2f);
    if (Anim(go) != "zou") Run(1);  // a next waypoint at zero distance may arrive at once
  }
}

TEST_F(WalkersTest, WalkerWithoutAWayStands) {
  auto* go = Walker("yang", {1, 1, 0});
  Npc noRoad(go->transform(), "yang");
  noRoad.Walk();
  EXPECT_EQ(Anim(go), "hd");
  auto* only = V(0);
  noRoad.curArea = only;
  noRoad.Walk();  // the only road: nowhere to go
  Seconds(2);
  EXPECT_EQ(Anim(go), "hd");
  EXPECT_TRUE(noRoad.m_Paths.empty());
  // No armature at all is no crash either.
  Npc bare(engine::GameObject::Create("bare")->transform(), "bare");
  bare.Walk({3, 0});
  Seconds(4);
  EXPECT_NEAR(bare.transform()->position().x, 3, 1e-3);
}

TEST_F(WalkersTest, DisposedOrDestroyedWalkersStopForGood) {
  V(0);
  auto* h = H(0);
  ConnectAll();
  auto* go = Walker("mao", {-5, 0, 0});
  auto npc = std::make_unique<Npc>(go->transform(), "mao");
  npc->curArea = h;
  npc->Walk();
  Seconds(1);
  npc->Dispose();
  EXPECT_TRUE(npc->disposedValue);
  Vector3 at = go->transform()->position();
  Seconds(20);
  EXPECT_TRUE(go->transform()->position() == at);
  npc->Dispose();  // twice is harmless

  auto* go2 = Walker("mao2", {-5, 0, 0});
  Npc walker(go2->transform(), "mao2");
  walker.curArea = h;
  engine::Object::Destroy(go2);
  Run(1);
  walker.Walk();  // its object is gone: nothing happens
  EXPECT_TRUE(walker.m_Paths.empty());
  Seconds(2);
}

TEST_F(WalkersTest, BackAndForthPausesStandingAtEachEnd) {
  auto* group = engine::GameObject::Create("fixednpcs");
  group->transform()->SetPosition({100, 0, 0});
  auto* go = Walker("gou", {4, 0, 0}, group->transform());
  FiedxNpc npc(go->transform(), Vector3(0, 0, 0));
  EXPECT_EQ(npc.name(), "gou");
  EXPECT_TRUE(npc.flipX);  // starts right of its end
  EXPECT_TRUE(Flip(go));
  npc.Walk();
  struct Beat {
    float wait;
    const char* anim;
    float localX;  // < -100: not checked
  };
  const Beat beats[] = {
      {0.9f, "hd", 4},      // standing the first second
      {0.2f, "zou", -200},  // then walking: 4 units in 5 s
      {5.0f, "hd", 0},      // arrived, turned, standing again
      {0.7f, "hd", 0},
      {0.4f, "zou", -200},
      {5.0f, "hd", 4},  // back at the start
  };
  for (const auto& b : beats) {
    Seconds(b.wait);
    EXPECT_EQ(Anim(go), b.anim) << b.wait;
    if (b.localX > -100) {
      EXPECT_NEAR(go->transform()->localPosition().x, b.localX, 1e-3);
    }
  }
  EXPECT_TRUE(Flip(go));  // turned twice
  npc.Dispose();
  Vector3 at = go->transform()->localPosition();
  Seconds(10);
  EXPECT_TRUE(go->transform()->localPosition() == at);
}

}  // namespace map_test
