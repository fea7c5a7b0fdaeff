/*
 * Runs the map hub on a small hand-built scene, with the MapNav hooks replaced by lambdas, most of
 * which write into one call list, so a test can compare what the hub asked for and in what order.
 * Build makes the scene first and then the hub over it; tests move time on with Seconds where it
 * matters and read the hub's members, the call list or the road lists. Those road lists are static
 * in LineArea and shared by every hub, so one hub must give up its roads before the next is built.
 */
#include "Scripts/Map/Map.h"
#include "Scripts/Map/MapNav.h"
#include "engine/render/RenderDevice.h"
#include "game/map/MapFixture.h"

namespace map_test {

using Rindle::Map::Map;
using Rindle::Map::MapNav;
using Rindle::Map::PointerEventTrigger;

class MapHubTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    engine::Graphics::SetDevice(engine::Graphics::CreateDevice("null", 1920, 1080));
    // The hooks are static and the lambdas below capture this fixture, so they are reset here
    // before being filled and again in TearDown, before the fixture goes away.
    MapNav::Reset();
    MapNav::testBook = &book;
    MapNav::LoadingScene = [this](const std::string& s, bool) { calls.push_back("load " + s); };
    MapNav::LoadingFinish = [this] { calls.push_back("finish"); };
    MapNav::PlayBGM = [this](const std::string& s) { calls.push_back("bgm " + s); };
    MapNav::StopBGM = [this] { calls.push_back("stop bgm"); };
    MapNav::CleanGameData = [this] { calls.push_back("clean"); };
    MapNav::TranslatedIntoCN = [](const std::string& s) { return "cn" + s; };
    MapNav::CreateViewStack = [this](engine::Canvas*, const std::string& name) { calls.push_back("views " + name); };
    // The id is the list size after the push, so ids start at 1: the first listener gets id 1 and
    // sits in destroys[0].
    MapNav::AddOnDestroy = [this](Rindle::Map::SceneListener l) {
      destroys.push_back(std::move(l));
      calls.push_back("subscribe");
      return static_cast<int>(destroys.size());
    };
    // Empties the slot instead of erasing it, so the other ids still match their places and a test
    // can see the unsubscribing as an empty function. Ids outside 1 to the list size, such as 0,
    // are ignored.
    MapNav::RemoveOnDestroy = [this](int id) {
      if (id > 0 && id <= static_cast<int>(destroys.size())) destroys[id - 1] = nullptr;
    };
  }
  // The hub goes first, while the hooks and the world it works with still exist.
  void TearDown() override {
    hub.reset();
    MapNav::Reset();
    MapFixture::TearDown();
  }

  // The map scene: room spots, two roads of each kind crossing, walkers, a back-and-forth
  // walker with its far point, and the reset button.
  engine::GameObject* BuildScene(std::vector<std::string> walkers = {"lu", "yang", "cat"}) {
    auto* map = engine::GameObject::Create("map");
    engine::GameObject::Create("Restaurant_mi", map->transform());
    // Has no "_mi" ending, so it must not become a room button: the tests expect two buttons from
    // these three children.
    engine::GameObject::Create("decor", map->transform());
    engine::GameObject::Create("PlayGround_mi", map->transform());
    auto* roadsGo = engine::GameObject::Create("roads", map->transform());
    auto* h = engine::GameObject::Create("horizontal", roadsGo->transform());
    auto* v = engine::GameObject::Create("vertical", roadsGo->transform());
    auto road = [](engine::GameObject* parent, std::vector<Vector2> pts) {
      auto* r = engine::GameObject::Create("road", parent->transform());
      r->AddComponent<engine::EdgeCollider2D>()->SetPoints(std::move(pts));
    };
    // Every road runs from -10 to 10 and so crosses both roads of the other kind, at x -4 and 4 or
    // y -3 and 3: two contact points each. The order counts too, as tests take Verticals[0] for
    // the first one made.
    road(h, {{-10, -3}, {10, -3}});
    road(h, {{-10, 3}, {10, 3}});
    road(v, {{-4, -10}, {-4, 10}});
    road(v, {{4, -10}, {4, 10}});
    auto* npcs = engine::GameObject::Create("npcs", map->transform());
    // All walkers start at x = -4, on the first vertical road, yet some are expected on other
    // roads: the name decides, not the position.
    for (const auto& n : walkers) Walker(n, {-4, 0, 0}, npcs->transform());
    auto* fixed = engine::GameObject::Create("fixednpcs", map->transform());
    Walker("gou", {2, 1, 0}, fixed->transform());
    auto* ends = engine::GameObject::Create("fnpc_endpoint", map->transform());
    // The far point is matched to its walker by name, "gou" plus "end"; the build test reads its x
    // of 6 back from endPoint.
    engine::GameObject::Create("gouend", ends->transform())->transform()->SetLocalPosition({6, 1, 0});

    auto* canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* recover = engine::GameObject::CreateUI("Recover", canvas->transform());
    recover->AddComponent<PointerEventTrigger>();
    bar = recover->AddComponent<Rindle::View::UIProgressBar>();
    return map;
  }
  // The assignment constructs the new hub before it drops an old one, so a test that builds twice
  // resets hub first.
  void Build(std::vector<std::string> walkers = {"lu", "yang", "cat"}) {
    mapObject = BuildScene(std::move(walkers));
    hub = std::make_unique<Map>(mapObject->transform());
  }
  // Calls the handler directly, without a raycast, so these tests do not depend on where the
  // button lies on the screen.
  void Press() {
    engine::PointerEventData e;
    hub->m_ReCover->OnPointerDown(e);
  }
  void Release() {
    engine::PointerEventData e;
    hub->m_ReCover->OnPointerUp(e);
  }
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

  MapNav::Book book;
  std::vector<std::string> calls;
  std::vector<Rindle::Map::SceneListener> destroys;
  std::unique_ptr<Map> hub;
  engine::GameObject* mapObject = nullptr;
  Rindle::View::UIProgressBar* bar = nullptr;
};

TEST_F(MapHubTest, BuildsInOrder) {
  Build();
  // Compares the whole list, so an extra call fails as well as a misplaced one; "finish" has to
  // come last, after the subscription.
  EXPECT_EQ(calls, (std::vector<std::string>{"views Map", std::string("bgm ") + Map::BGM, "subscribe", "finish"}));
  ASSERT_EQ(hub->buttons.size(), 2u);
  EXPECT_EQ(LineArea::Horizontals.size(), 2u);
  EXPECT_EQ(LineArea::Verticals.size(), 2u);
  for (LineArea* a : LineArea::AllAreas) EXPECT_EQ(a->m_ContactPoints.size(), 2u) << a->name;
  ASSERT_EQ(hub->m_npcs.size(), 3u);
  EXPECT_EQ(hub->m_npcs[0]->curArea, LineArea::Verticals[0]);
  EXPECT_EQ(hub->m_npcs[1]->curArea, LineArea::Verticals[1]);
  EXPECT_EQ(hub->m_npcs[2]->curArea, nullptr);  // stands for the whole stay
  ASSERT_EQ(hub->m_fnpcs.size(), 1u);
  EXPECT_NEAR(hub->m_fnpcs[0]->endPoint.x, 6, 1e-5);
  EXPECT_TRUE(hub->m_ReCover);
  EXPECT_TRUE(hub->progressBar);
}

TEST_F(MapHubTest, WalkerNamesChooseRoadsLaterRulesWinning) {
  struct Case {
    const char* name;
    int vertical;  // index into Verticals, or -1 for Horizontals[0], -2 for none
  };
  // "bianfulu" contains both "lu" and "bianfu" and ends on the horizontal road, so "bianfu" wins
  // over "lu". "yang2" gets no road although "yang" does, so "yang" counts only as the whole name,
  // and "luyang" is placed by its "lu".
  const Case cases[] = {{"lu", 0},     {"bianfu", -1},   {"mao", 0},  {"yang", 1},   {"shizi", 0},
                        {"maolu", 0},  {"bianfulu", -1}, {"yang2", -2}, {"luyang", 0}, {"gou", -2}};
  std::vector<std::string> names;
  for (const auto& c : cases) names.emplace_back(c.name);
  Build(names);
  for (size_t i = 0; i < std::size(cases); ++i) {
    LineArea* expected = cases[i].vertical >= 0   ? LineArea::Verticals[static_cast<size_t>(cases[i].vertical)]
                         : cases[i].vertical == -1 ? LineArea::Horizontals[0]
                                                   : nullptr;
    EXPECT_EQ(hub->m_npcs[i]->curArea, expected) << cases[i].name;
  }
}

TEST_F(MapHubTest, RoomSpotOpensItsScene) {
  Build();
  calls.clear();
  // Index 1 is PlayGround because "decor" was skipped; the scene asked for is the object's name
  // without "_mi".
  hub->buttons[1]->onClick->Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"load PlayGround", "stop bgm"}));
}

TEST_F(MapHubTest, HoldToReset) {
  Build();
  calls.clear();
  // Released at 0.9 s: nothing is cleared and the bar empties.
  Press();
  Seconds(0.9f);
  EXPECT_GT(bar->Value(), 0.8f);
  Release();
  EXPECT_FLOAT_EQ(bar->Value(), 0);
  // With the 0.9 s already held, a hold that survived the release would pass its one-second mark
  // in this wait.
  Seconds(1);
  EXPECT_EQ(Count("clean"), 0);

  // Held for a second: cleared once, the button spins for 0.5 s.
  Press();
  Seconds(1.05f);
  EXPECT_EQ(Count("clean"), 1);
  EXPECT_TRUE(hub->isReCovering);
  EXPECT_FLOAT_EQ(bar->Value(), 0);
  Press();  // during the spin: ignored
  // The spin began about 1 s into the hold, so this release falls inside it, while the next 0.4 s
  // runs past its end.
  Seconds(0.2f);
  Release();
  Seconds(0.4f);
  EXPECT_FALSE(hub->isReCovering);
  EXPECT_NEAR(hub->m_ReCover->transform()->eulerAngles().z, 0, 0.5f);  // a full turn
  // Longer than a full hold, so a press wrongly accepted during the spin would show up as a second
  // "clean".
  Seconds(1.5f);
  EXPECT_EQ(Count("clean"), 1);
}

TEST_F(MapHubTest, LeavingDisposesEverythingAndReturningFindsTheSameRoads) {
  Build();
  // The reference turns false once the object is destroyed, which a raw pointer could not show.
  engine::Ref<engine::GameObject> mapRef = mapObject;
  Seconds(2);
  ASSERT_EQ(destroys.size(), 1u);
  // Leaves a hold running at the moment the scene is left.
  Press();
  destroys[0]("Map", "Restaurant");
  EXPECT_TRUE(hub->disposedValue);
  EXPECT_FALSE(destroys[0]);  // unsubscribed
  EXPECT_TRUE(LineArea::AllAreas.empty());
  EXPECT_TRUE(hub->buttons.empty());
  Seconds(5);  // the hold ended with the hub: no clean
  EXPECT_EQ(Count("clean"), 0);
  EXPECT_FALSE(mapRef);  // the scene object "map" went with the hub

  hub.reset();
  Build();
  EXPECT_EQ(LineArea::AllAreas.size(), 4u);
  EXPECT_EQ(hub->m_npcs[0]->curArea, LineArea::Verticals[0]);
  // The number restarts at 0, which shows that no road of the first hub was left in the list.
  EXPECT_EQ(LineArea::Verticals[0]->name, "Vertical_0");
}

TEST_F(MapHubTest, DisposedWalkersStopMoving) {
  Build();
  // Gives the walkers time to get under way, so that disposing has movement to stop.
  Seconds(1.5f);
  std::vector<engine::Ref<engine::Transform>> walkers;
  for (auto& n : hub->m_npcs) walkers.emplace_back(n->transform());
  for (auto& n : hub->m_fnpcs) walkers.emplace_back(n->transform());
  // Keep the objects: take them out of the map so disposing the hub does not destroy them.
  for (auto& w : walkers) w->SetParent(nullptr);
  // Taken after the detaching and with no frame before Dispose, so any difference later comes from
  // movement after disposal.
  std::vector<Vector3> at;
  for (auto& w : walkers) at.push_back(w->position());
  hub->Dispose();
  Seconds(6);
  for (size_t i = 0; i < walkers.size(); ++i) EXPECT_TRUE(walkers[i]->position() == at[i]) << i;
}

}  // namespace map_test
