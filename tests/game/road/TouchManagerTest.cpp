/*
 * Checks how TouchManager turns touch samples into picks and events. The fixture puts a listener
 * on seven of its events, and each listener appends a tag and a finger id to one shared log; a
 * test feeds a frame of samples and compares the log with the expected order. The pick tests add a
 * map from objects to click chains, which answers for the interactive objects. The comparison
 * table needs no manager: it orders such chains directly, and the pick tests then repeat its rules
 * with colliders.
 */
#include <cmath>
#include <limits>
#include <map>

#include "Scripts/Core/NuboWorldBehaviour.h"
#include "Scripts/Manager/ClickWeight.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/render/Renderer.h"
#include "game/road/RoadFixture.h"

using engine::TouchPhase;
using Rindle::NuboAction;
using Rindle::Manager::ClickInfos;
using Rindle::Manager::ClickWeight;
using Rindle::Manager::SceneServices;
using Rindle::Manager::TouchManager;
using Rindle::Manager::VTouchInfo;

namespace {

class Holder : public Rindle::NuboWorldBehaviour {};

class TouchManagerTest : public road_test::RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    ToolsByTovik::MyTools::SetPointerOverUIQuery([this](engine::Vector2) { return std::optional<bool>(overUI); });
    tm = TouchManager::Instance();
    // Builds a listener that logs tag and finger, so "down" for finger 3 becomes down3. The tag is
    // kept as a bare pointer, which works because the calls below pass string literals; a
    // temporary string would dangle by the time an event fires.
    auto rec = [this](const char* tag) {
      return NuboAction<VTouchInfo*>(tm, tag, [this, tag](VTouchInfo* info) {
        log.push_back(std::string(tag) + std::to_string(info->fingerId));
      });
    };
    tm->onTouchDownCheck->AddListener(rec("downCheck"));
    tm->onTouchDown->AddListener(rec("down"));
    tm->onTouchMoveCheck->AddListener(rec("moveCheck"));
    tm->onTouchMove->AddListener(rec("move"));
    tm->onTouchUpCheck->AddListener(rec("upCheck"));
    tm->onTouchUp->AddListener(rec("up"));
    tm->onTouchUpdate->AddListener(rec("update"));
  }
  void TearDown() override {
    // The query holds a pointer to this fixture, so it has to be removed before the fixture is
    // destroyed.
    ToolsByTovik::MyTools::SetPointerOverUIQuery(nullptr);
    RoadFixture::TearDown();
  }
  // Runs one frame with `frameTouches` and returns the events it raised.
  std::vector<std::string> Feed(std::vector<engine::Touch> frameTouches) {
    touches = std::move(frameTouches);
    // Cleared before the step, so that events raised between frames, for example by SetDisable,
    // don't mix with this frame's. The log keeps its entries after the call, and some tests read
    // it instead of the result.
    log.clear();
    Step();
    return log;
  }
  using L = std::vector<std::string>;
  TouchManager* tm = nullptr;
  std::vector<std::string> log;
  bool overUI = false;
};

// ---- the comparison ----------------------------------------------------------------------------

TEST(ClickInfosCompare, Table) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto chain = [](std::vector<ClickWeight> elements) {
    ClickInfos c;
    c.orders = std::move(elements);
    return c;
  };
  // Takes weight, order and z in the order in which they are compared, while the constructor takes
  // order, z, weight.
  auto W = [](int weight, int order, float z) { return ClickWeight(order, z, weight, nullptr); };
  struct Case {
    const char* what;
    ClickInfos a, b;
    int sign;  // of a.CompareTo(b)
  };
  // Chains run from the innermost element to the outermost, and the comparison starts at the back.
  // In the last row the threes tie, then weight 0 meets weight 9, so the result is positive
  // although the first chain is longer: length decides only once the pairs tie.
  const Case cases[] = {
      {"higher weight first, whatever the order", chain({W(5, 0, 0)}), chain({W(1, 99, -5)}), -1},
      {"lower weight after", chain({W(1, 99, 0)}), chain({W(5, 0, 0)}), 1},
      {"equal weight: higher order first", chain({W(1, 7, 3)}), chain({W(1, 2, -3)}), -1},
      {"equal weight and order: smaller z first", chain({W(1, 2, -1)}), chain({W(1, 2, 1)}), -1},
      {"NaN depth counts as equal", chain({W(1, 2, nan)}), chain({W(1, 2, 1)}), 0},
      {"all equal", chain({W(1, 2, 3)}), chain({W(1, 2, 3)}), 0},
      // The cup in a sorting-group container: the outermost pair ties, the longer chain wins.
      {"longer chain wins a tie", chain({W(0, 1, 0), W(2, 5, 0)}), chain({W(2, 5, 0)}), -1},
      {"shorter chain after a tie", chain({W(2, 5, 0)}), chain({W(0, 1, 0), W(2, 5, 0)}), 1},
      // Outer elements decide before inner ones.
      {"outer weight beats inner weight", chain({W(9, 0, 0), W(1, 0, 0)}), chain({W(0, 0, 0), W(2, 0, 0)}), 1},
      {"inner weight counts after outer tie", chain({W(9, 0, 0), W(2, 0, 0)}), chain({W(0, 0, 0), W(2, 0, 0)}), -1},
      {"inner order after outer tie", chain({W(0, 1, 0), W(2, 0, 0)}), chain({W(0, 3, 0), W(2, 0, 0)}), 1},
      {"pairs from the outer end with unequal lengths",
       chain({W(0, 0, 0), W(0, 0, 0), W(3, 0, 0)}), chain({W(9, 9, 0), W(3, 0, 0)}), 1},
  };
  for (const auto& c : cases) {
    int r = c.a.CompareTo(c.b);
    int sign = (r > 0) - (r < 0);
    EXPECT_EQ(sign, c.sign) << c.what;
  }
}

// The second argument of Of is the fallback order, the third the weight. The first object has a
// group at 7 and a renderer at 3 and gives 7; the second has the renderer alone and gives 3; the
// third has neither and gives the stored 1.
TEST_F(TouchManagerTest, ClickWeightTakesGroupThenRendererThenStoredOrder) {
  auto* a = engine::GameObject::Create("a");
  a->AddComponent<engine::SortingGroup>()->SetSortingOrder(7);
  a->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(3);
  auto* b = engine::GameObject::Create("b");
  b->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(3);
  b->transform()->SetPosition(engine::Vector3(0, 0, 2.5f));
  auto* c = engine::GameObject::Create("c");
  EXPECT_EQ(ClickWeight::Of(a->transform(), 1, 4).order, 7);
  EXPECT_EQ(ClickWeight::Of(b->transform(), 1, 4).order, 3);
  EXPECT_FLOAT_EQ(ClickWeight::Of(b->transform(), 1, 4).z, 2.5f);
  ClickWeight cw = ClickWeight::Of(c->transform(), 1, 4);
  EXPECT_EQ(cw.order, 1);
  EXPECT_EQ(cw.weight, 4);
  EXPECT_EQ(cw.transform.get(), c->transform());
}

// ---- the pick -----------------------------------------------------------------------------------

class PickTest : public TouchManagerTest {
 protected:
  engine::GameObject* Box(const char* name, float z) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(engine::Vector3(0, 0, z));
    go->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(1, 1, 1));
    return go;
  }
  void Interactive(engine::GameObject* go, std::vector<ClickWeight> chain) { chains[go] = std::move(chain); }
  // Presses finger 0 and returns what the manager picked for it. The finger stays down, so a test
  // that picks again sends the touch-up first.
  engine::Transform* PickAtCentre() {
    Feed({T(0, TouchPhase::Began)});
    return tm->touchInfos[0]->checkTf.get();
  }
  void SetUp() override {
    TouchManagerTest::SetUp();
    // An object missing from the map answers nullopt, meaning that it is not interactive; the
    // background collider in the fallback test is such a case. The map is read at the time of the
    // pick, so tests can fill it after SetUp.
    SceneServices::QueryOrder() = [this](engine::GameObject* go) -> std::optional<std::vector<ClickWeight>> {
      auto it = chains.find(go);
      if (it == chains.end()) return std::nullopt;
      return it->second;
    };
  }
  std::map<engine::GameObject*, std::vector<ClickWeight>> chains;
};

TEST_F(PickTest, InteractiveObjectsByWeightOrderAndDepth) {
  MakeMainCamera();
  struct Case { const char* what; int wA, oA; float zA; int wB, oB; float zB; const char* expect; };
  // Each row gives weight, order and z of A, then of B. In the first row B has the higher order,
  // 50 against 0, and the smaller z, yet A wins with weight 3 against 1. In the last row both tie
  // and B wins with z 0 against 2.
  const Case cases[] = {
      {"weight beats order and depth", 3, 0, 2, 1, 50, 0, "A"},
      {"order when weights tie", 1, 9, 2, 1, 4, 0, "A"},
      {"depth when weight and order tie", 1, 4, 2, 1, 4, 0, "B"},
  };
  for (const auto& c : cases) {
    engine::GameObject* a = Box("A", c.zA);
    engine::GameObject* b = Box("B", c.zB);
    Interactive(a, {ClickWeight(c.oA, c.zA, c.wA, a->transform())});
    Interactive(b, {ClickWeight(c.oB, c.zB, c.wB, b->transform())});
    engine::Transform* picked = PickAtCentre();
    ASSERT_NE(picked, nullptr) << c.what;
    EXPECT_EQ(picked->gameObject()->name(), c.expect) << c.what;
    Feed({T(0, TouchPhase::Ended)});
    // Destroyed at once so that the next row's pick doesn't meet these boxes. The map is keyed by
    // raw pointers, so its entries go too: a new object could get an old address.
    engine::Object::DestroyImmediate(a);
    engine::Object::DestroyImmediate(b);
    chains.clear();
  }
}

TEST_F(PickTest, CupInGroupedContainerWinsByLongerChain) {
  MakeMainCamera();
  engine::GameObject* container = Box("container", 1);
  engine::GameObject* cup = Box("cup", 0.5f);
  ClickWeight outer(5, 1, 0, container->transform());
  Interactive(container, {outer});
  // The container's element is the outer end of both chains and ties with itself. The cup's chain
  // is one element longer and wins; its own order 2 is not compared with the container's 5.
  Interactive(cup, {ClickWeight(2, 0.5f, 0, cup->transform()), outer});
  EXPECT_EQ(PickAtCentre(), cup->transform());
}

TEST_F(PickTest, FallbacksWithoutInteractiveObjects) {
  // No camera: nothing is picked, the events still come.
  engine::GameObject* bg = Box("background", 5);
  EXPECT_EQ(PickAtCentre(), nullptr);
  EXPECT_EQ(log, (L{"downCheck0", "down0", "update0"}));
  Feed({T(0, TouchPhase::Ended)});

  MakeMainCamera();
  // Only a background collider: its transform.
  EXPECT_EQ(PickAtCentre(), bg->transform());
  Feed({T(0, TouchPhase::Ended)});
  // A touch on nothing.
  tm->touchInfos[0]->checkTf = nullptr;
  Feed({T(0, TouchPhase::Began, {10, 10})});
  EXPECT_EQ(tm->touchInfos[0]->checkTf.get(), nullptr);
  EXPECT_EQ(log, (L{"downCheck0", "down0", "update0"}));
}

// ---- dispatch -----------------------------------------------------------------------------------

TEST_F(TouchManagerTest, EventOrderPerPhase) {
  MakeMainCamera();
  auto* holder = engine::GameObject::Create("holder")->AddComponent<Holder>();
  // A non-null marker: if the listener never ran, the check for null below would fail instead of
  // passing by accident. behaviourSeenByUp starts as true for the same reason.
  engine::Transform* seenAtDown = reinterpret_cast<engine::Transform*>(1);
  bool behaviourSeenByUp = true;
  tm->onTouchDownCheck->AddListener(NuboAction<VTouchInfo*>(tm, "take", [&](VTouchInfo* i) { i->behaviour = holder; }));
  tm->onTouchDown->AddListener(NuboAction<VTouchInfo*>(tm, "seen", [&](VTouchInfo* i) { seenAtDown = i->checkTf.get(); }));
  tm->onTouchUp->AddListener(NuboAction<VTouchInfo*>(tm, "seenUp", [&](VTouchInfo* i) { behaviourSeenByUp = bool(i->behaviour); }));

  overUI = true;
  EXPECT_EQ(Feed({T(3, TouchPhase::Began)}), (L{"downCheck3", "down3", "update3"}));
  EXPECT_EQ(seenAtDown, nullptr);
  EXPECT_TRUE(tm->touchInfos[3]->isClickUI);
  EXPECT_EQ(tm->touchInfos[3]->behaviour.get(), holder);
  overUI = false;
  EXPECT_EQ(Feed({T(3, TouchPhase::Moved)}), (L{"moveCheck3", "move3", "update3"}));
  // A resting finger raises the same events as a moving one, so a move listener can't take the
  // event as proof of motion.
  EXPECT_EQ(Feed({T(3, TouchPhase::Stationary)}), (L{"moveCheck3", "move3", "update3"}));
  // The over-interface flag is the one taken at touch-down.
  EXPECT_TRUE(tm->touchInfos[3]->isClickUI);
  EXPECT_EQ(tm->touchCount, 1);
  EXPECT_EQ(Feed({T(3, TouchPhase::Ended)}), (L{"upCheck3", "up3", "update3"}));
  // The behaviour is dropped before the listeners of onTouchUp run, so they can't learn from the
  // record who held the finger.
  EXPECT_FALSE(behaviourSeenByUp);
  EXPECT_EQ(tm->touchInfos[3]->behaviour.get(), nullptr);
}

TEST_F(TouchManagerTest, CanceledFingerIsReleasedOnce) {
  MakeMainCamera();
  auto* bg = engine::GameObject::Create("bg");
  bg->AddComponent<engine::BoxCollider>();
  Feed({T(1, TouchPhase::Began)});
  EXPECT_EQ(tm->touchInfos[1]->checkTf.get(), bg->transform());
  // Taken away by the system: whoever holds the finger hears its touch-up.
  EXPECT_EQ(Feed({T(1, TouchPhase::Canceled)}), (L{"upCheck1", "up1", "update1"}));
  // A cancel forgets the pick, unlike a plain touch-up, which keeps it, as the mouse test below
  // shows.
  EXPECT_EQ(tm->touchInfos[1]->checkTf.get(), nullptr);
  EXPECT_FALSE(tm->touchInfos[1]->isClickUI);
  EXPECT_EQ(tm->touchCount, 0);
  // A canceled sample of a finger that is not down raises nothing.
  EXPECT_TRUE(Feed({T(1, TouchPhase::Canceled)}).empty());
}

TEST_F(TouchManagerTest, OnlyTenFingersWithRecordsAreFed) {
  std::vector<engine::Touch> eleven;
  for (int i = 0; i < 11; ++i) eleven.push_back(T(i, TouchPhase::Began));
  L events = Feed(eleven);
  // Ids 0 to 9 have records and raise three events each, 10 x 3 = 30; id 10 raises none, so the
  // last entry belongs to finger 9.
  EXPECT_EQ(events.size(), 30u);
  EXPECT_EQ(events.back(), "update9");
  EXPECT_TRUE(LoggedError("异常： 超出十指触摸"));
  errors.clear();
  Feed(eleven);
  EXPECT_TRUE(LoggedError("异常： 超出十指触摸"));  // once per frame while it lasts

  // Ids without a record are skipped; the others are still served.
  EXPECT_EQ(Feed({T(12, TouchPhase::Began), T(-1, TouchPhase::Began), T(2, TouchPhase::Ended)}),
            (L{"upCheck2", "up2", "update2"}));
}

TEST_F(TouchManagerTest, DisableReleasesFingersStillDown) {
  Feed({T(4, TouchPhase::Began), T(1, TouchPhase::Began), T(6, TouchPhase::Began)});
  // Leaves finger 4 moved, finger 1 resting and finger 6 lifted. The release then covers 1 and 4,
  // by rising id although 4 was fed first, and raises no update event.
  Feed({T(4, TouchPhase::Moved), T(1, TouchPhase::Stationary), T(6, TouchPhase::Ended)});
  log.clear();
  tm->SetDisable(true);
  EXPECT_EQ(log, (L{"upCheck1", "up1", "upCheck4", "up4"}));
  EXPECT_TRUE(tm->Disable());
  // Nothing is sampled while disabled.
  EXPECT_TRUE(Feed({T(4, TouchPhase::Ended), T(1, TouchPhase::Moved)}).empty());
  tm->SetDisable(false);
  // A finger still down goes on without a new touch-down.
  EXPECT_EQ(Feed({T(1, TouchPhase::Moved)}), (L{"moveCheck1", "move1", "update1"}));
  // Disabling again releases the finger that moved since, not the one lifted while disabled.
  log.clear();
  tm->SetDisable(true);
  EXPECT_EQ(log, (L{"upCheck1", "up1"}));
  log.clear();
  tm->SetDisable(true);
  EXPECT_TRUE(log.empty());
}

TEST_F(TouchManagerTest, BackKeyOpensExitDialogEvenWhileDisabled) {
  int exits = 0;
  SceneServices::ExitGame() = [&] { ++exits; };
  tm->SetDisable(true);
  engine::InputSystem::InjectKey(engine::KeyCode::Escape, true);
  Step();
  EXPECT_EQ(exits, 0);  // on release, not on press
  engine::InputSystem::InjectKey(engine::KeyCode::Escape, false);
  Step();
  EXPECT_EQ(exits, 1);
  // A frame without a key change: the dialog follows the moment of release, not the key being up.
  Step();
  EXPECT_EQ(exits, 1);
}

TEST_F(TouchManagerTest, MouseDrivesFingerZeroWithoutTouchSupport) {
  // Without the fixture's samples and without touch support, the manager falls back to the mouse.
  TouchManager::SetTouchSource(nullptr);
  engine::InputSystem::SetTouchSupported(false);
  MakeMainCamera();
  auto* bg = engine::GameObject::Create("bg");
  bg->AddComponent<engine::BoxCollider>();
  engine::InputSystem::InjectMouseMove({960, 540});
  log.clear();
  Step();
  EXPECT_TRUE(log.empty());  // no button: a canceled sample, nothing raised
  engine::InputSystem::InjectMouseButton(0, true, {960, 540});
  log.clear();
  Step();
  EXPECT_EQ(log, (L{"downCheck0", "down0", "update0"}));
  EXPECT_EQ(tm->touchInfos[0]->checkTf.get(), bg->transform());
  log.clear();
  Step();  // held still: a move with zero delta
  EXPECT_EQ(log, (L{"moveCheck0", "move0", "update0"}));
  EXPECT_FLOAT_EQ(tm->vTouches[0]->deltaPosition.x, 0);
  // The release gives one frame with an ended sample; the next frame, still without a button,
  // gives a canceled one. The pick therefore survives the first and is gone after the second.
  engine::InputSystem::InjectMouseButton(0, false, {960, 540});
  log.clear();
  Step();
  EXPECT_EQ(log, (L{"upCheck0", "up0", "update0"}));
  EXPECT_EQ(tm->touchInfos[0]->checkTf.get(), bg->transform());  // kept after the touch-up
  log.clear();
  Step();  // no button again: canceled, the pick is forgotten
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(tm->touchInfos[0]->checkTf.get(), nullptr);
}

TEST(VTouchInfoClone, CopiesRoutingButNotCameraLock) {
  VTouchInfo info(5);
  info.isClickUI = true;
  info.cantMovingCam = true;
  info.touch = std::make_shared<Rindle::Manager::VTouch>();
  // A record that has no touch yet reports Stationary, so the phase can be asked before the first
  // sample.
  EXPECT_EQ(VTouchInfo(2).TouchPhase(), TouchPhase::Stationary);
  auto copy = std::static_pointer_cast<VTouchInfo>(info.Clone());
  EXPECT_EQ(copy->fingerId, 5);
  EXPECT_TRUE(copy->isClickUI);
  EXPECT_FALSE(copy->cantMovingCam);
  // The clone shares the VTouch instead of copying it, so a change to the touch shows in both
  // records.
  EXPECT_EQ(copy->touch, info.touch);
}

}  // namespace
