/*
 * Drives the loading manager through scene changes frame by frame and checks its events, the
 * panel, the touch lock, the bar and the camera. A typical test names the current scene with Be,
 * asks for another with LoadingScene, steps until the engine has activated it, then calls
 * LoadingFinish and steps once more to let the panel hide. Listeners added in SetUp write events
 * as text with their frame number into one shared list, so a single comparison covers order,
 * arguments and timing.
 */
#include <map>

#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/UIContrl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderDevice.h"
#include "game/road/RoadFixture.h"

using engine::TouchPhase;
using Rindle::NuboAction;
using Rindle::Manager::LoadingManager;
using Rindle::Manager::SceneServices;
using Rindle::Manager::TouchManager;
using Rindle::Manager::VTouchInfo;
using LoadState = LoadingManager::LoadState;

namespace {

class LoadingManagerTest : public road_test::RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    for (const char* s : {"Start", "Map", "Restaurant", "PlayGround", "Piano"}) WriteScene(s);
    tm = TouchManager::Instance();
    lm = LoadingManager::Instance();
    Step();  // first-frame hooks: the manager hides itself and listens to scene changes
    // The frame number is read when the event fires, not when the listener is made, so an entry
    // such as onSave(Map,Restaurant)@120 tells the frame of the call.
    auto two = [this](const char* tag) {
      return NuboAction<std::string, std::string>(lm, tag, [this, tag](std::string a, std::string b) {
        events.push_back(std::string(tag) + "(" + a + "," + b + ")@" + std::to_string(Frame()));
      });
    };
    lm->onLoad += NuboAction<std::string>(lm, "rec", [this](std::string t) {
      events.push_back("onLoad(" + t + ")@" + std::to_string(Frame()));
    });
    lm->onSave += two("onSave");
    lm->onDestroy += two("onDestroy");
    lm->onCompleted += two("onCompleted");
    tm->onTouchUp->AddListener(NuboAction<VTouchInfo*>(tm, "rec", [this](VTouchInfo* i) {
      events.push_back("touchUp" + std::to_string(i->fingerId) + "@" + std::to_string(Frame()));
    }));
  }
  // Puts the game in `scene` as if a transition had brought it there.
  void Be(const std::string& scene) {
    lm->SetNowScene(scene);
    // A request for the scene that is already the target is ignored, so the target must match too,
    // or later requests would be judged against an old one.
    lm->SetTargetScene(scene);
  }
  void RunUntil(LoadState state, int limit = 300) {
    for (int i = 0; i < limit && lm->CurLoadState() != state; ++i) Step();
  }
  // Runs frames until the engine has activated `scene`.
  void RunUntilActive(const std::string& scene, int limit = 300) {
    // Gives up silently at the limit, so the caller's next check has to catch that. The default of
    // 300 leaves room for the roughly 103 frames a full transition takes.
    for (int i = 0; i < limit && engine::SceneManager::GetActiveScene().name() != scene; ++i) Step();
  }
  bool PanelShown() const { return lm->gameObject()->activeSelf(); }

  TouchManager* tm = nullptr;
  LoadingManager* lm = nullptr;
  std::vector<std::string> events;
};

TEST_F(LoadingManagerTest, RoomToRoomRunsTheFixedOrder) {
  Be("Restaurant");
  touches = {T(2, TouchPhase::Began)};
  Step();
  int f = Frame();  // the request comes between frame f and f + 1
  lm->LoadingScene("PlayGround", false);
  EXPECT_TRUE(tm->Disable());
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(lm->CurLoadState(), LoadState::Loading);
  EXPECT_TRUE(LoggedError("sceneName--->PlayGround"));
  RunUntilActive("PlayGround");
  // Touch-up of the finger still down, onLoad, then a hundred frames of bar before onSave.
  std::vector<std::string> expected = {
      "touchUp2@" + std::to_string(f),
      "onLoad(PlayGround)@" + std::to_string(f),
      "onSave(Restaurant,PlayGround)@" + std::to_string(f + 100),
      "onDestroy(Restaurant,PlayGround)@" + std::to_string(f + 101),
      "onCompleted(Restaurant,PlayGround)@" + std::to_string(f + 103),
  };
  EXPECT_EQ(events, expected);
  EXPECT_EQ(lm->nowProcess, 100);
  EXPECT_FLOAT_EQ(lm->image->fillAmount(), 1.0f);
  EXPECT_EQ(lm->processText->text(), "正在加载资源0/1");
  EXPECT_EQ(lm->NowScene(), "PlayGround");
  EXPECT_EQ(lm->LastScene(), "Restaurant");
  EXPECT_EQ(lm->CurLoadState(), LoadState::Complete);
  // Still behind the panel until the scene reports its assets.
  Run(5);
  EXPECT_TRUE(PanelShown());
  EXPECT_TRUE(tm->Disable());

  int hidden = 0;
  lm->hideViewEvent += NuboAction<>(lm, "hv", [&] { ++hidden; });
  lm->LoadingFinish();
  // The state drops to None at once, but the panel stays up until the next frame, which also calls
  // the hide listeners and empties their list.
  EXPECT_EQ(lm->CurLoadState(), LoadState::None);
  EXPECT_TRUE(PanelShown());
  Step();
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(hidden, 1);
  EXPECT_TRUE(lm->hideViewEvent.IsEmpty());
  EXPECT_FALSE(tm->Disable());
  lm->LoadingFinish();  // a second time: nothing
  Run(2);
  EXPECT_EQ(hidden, 1);
}

TEST_F(LoadingManagerTest, IgnoredRequestsAndTouchKeptOutsideRooms) {
  Be("Map");
  lm->LoadingScene("Map", false);  // already the target
  EXPECT_EQ(lm->CurLoadState(), LoadState::None);
  EXPECT_TRUE(events.empty());
  lm->LoadingScene("Restaurant", false);
  EXPECT_FALSE(tm->Disable());  // leaving the map keeps touch on
  lm->LoadingScene("PlayGround", true);  // while loading
  EXPECT_EQ(lm->TargetScene(), "Restaurant");
  // No frame has run since the request, so onLoad carries the current frame, and the refused
  // second request left no entry.
  EXPECT_EQ(events, (std::vector<std::string>{"onLoad(Restaurant)@" + std::to_string(Frame())}));
}

// The second pass starts with the bar left full by the first; without a reset its onSave would
// come before f + 100. There is no Be between the passes, because the first transition itself
// makes Restaurant the current scene.
TEST_F(LoadingManagerTest, EveryTransitionFillsTheBarFromZero) {
  Be("Map");
  for (const char* scene : {"Restaurant", "Map"}) {
    events.clear();
    int f = Frame();
    lm->LoadingScene(scene, false);
    RunUntilActive(scene);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[1], "onSave(" + std::string(scene == std::string("Map") ? "Restaurant" : "Map") + "," + scene +
                             ")@" + std::to_string(f + 100));
    lm->LoadingFinish();
    Step();
  }
}

// Below 0.9 the target is the percentage cut to a whole number: 0.899 gives 89.9 and so 89, where
// rounding would give 90. From 0.9 on it jumps to 100, so the bar can fill before progress reaches
// 1.
TEST(LoadingBar, TargetFollowsProgressBelowNinetyPercent) {
  struct Case { float progress; int target; };
  for (const Case& c : {Case{0, 0}, Case{0.5f, 50}, Case{0.899f, 89}, Case{0.9f, 100}, Case{1, 100}})
    EXPECT_EQ(LoadingManager::BarTarget(c.progress), c.target) << c.progress;
}

// The load goes straight to the engine, past LoadingScene, so onCompleted comes without onLoad,
// onSave or onDestroy. Logo is the scene name the manager holds when no transition has set one.
TEST_F(LoadingManagerTest, DirectLoadsStillComplete) {
  engine::SceneManager::LoadScene("Start");
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"onCompleted(Logo,Start)@" + std::to_string(Frame())}));
  EXPECT_EQ(lm->NowScene(), "Start");
}

TEST_F(LoadingManagerTest, MissingSceneGivesPanelAndTouchBack) {
  Be("Restaurant");
  lm->LoadingScene("NoSuchRoom", false);
  EXPECT_EQ(lm->CurLoadState(), LoadState::Error);
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(tm->Disable());
  EXPECT_EQ(lm->TargetScene(), "Restaurant");
  // 110 frames outlast the hundred-frame bar, so a load that was still running would have added
  // onSave. The only entry is onLoad from the request itself, 110 frames back.
  Run(110);
  EXPECT_EQ(events, (std::vector<std::string>{"onLoad(NoSuchRoom)@" + std::to_string(Frame() - 110)}));
  // An Error state does not block the next request.
  lm->LoadingScene("PlayGround", false);
  EXPECT_EQ(lm->CurLoadState(), LoadState::Loading);
}

// The loading ends once arrivals reach the count. Three single arrivals finish on the third, one
// of two leaves it waiting, and 5 against 1 shows that passing the count also ends it.
TEST_F(LoadingManagerTest, AssetCountsEndTheLoading) {
  struct Case { int count; std::vector<int> arrivals; int finishedAfter; };  // -1: never
  const Case cases[] = {
      {3, {1, 1, 1}, 3},
      {2, {1}, -1},
      {1, {5}, 1},
      {0, {}, 0},  // a scene that waits for nothing ends at once
  };
  Be("Map");
  std::string next = "Piano";
  for (const auto& c : cases) {
    lm->LoadingScene(next, true);
    RunUntilActive(next);
    ASSERT_EQ(lm->CurLoadState(), LoadState::Complete);
    int finishedAt = -1;
    lm->SetABCount(c.count);
    if (lm->CurLoadState() == LoadState::None) finishedAt = 0;
    for (size_t i = 0; i < c.arrivals.size() && finishedAt < 0; ++i) {
      lm->LoadingAB(c.arrivals[i]);
      if (lm->CurLoadState() == LoadState::None) finishedAt = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(finishedAt, c.finishedAfter) << c.count;
    lm->LoadingFinish();
    Step();
    // Alternates scenes because asking for the current target would be ignored.
    next = next == "Piano" ? "Map" : "Piano";
  }
}

TEST_F(LoadingManagerTest, FinishFitsCameraAboveBannerAndAsksForIt) {
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<engine::Camera>();
  // Keeps the camera across scene loads, so one pointer serves every case.
  engine::Object::DontDestroyOnLoad(cam);
  struct Case { bool shown; float height; const char* target; int asks; float viewport; };
  const float h = static_cast<float>(engine::Screen::height());
  // With a banner the viewport loses the banner's height: on a 1080 pixel screen, (1080 - 108) /
  // 1080 = 0.9. Without one it is full, and a banner is asked for unless the scene is Start.
  const Case cases[] = {
      {false, 0, "Map", 1, 1.0f},     // no banner yet: asked for, full height
      {true, 108, "Restaurant", 0, (h - 108) / h},
      {false, 0, "Start", 0, 1.0f},   // never on the title
  };
  Be("Piano");
  for (const auto& c : cases) {
    int asks = 0;
    SceneServices::BannerIsShow() = [&] { return c.shown; };
    SceneServices::BannerHeightInPixels() = [&] { return c.height; };
    SceneServices::ShowBanner() = [&] { ++asks; };
    errors.clear();
    lm->LoadingScene(c.target, false);
    RunUntilActive(c.target);
    lm->LoadingFinish();
    EXPECT_EQ(asks, c.asks) << c.target;
    EXPECT_EQ(LoggedError("没有banner广告了"), !c.shown) << c.target;
    EXPECT_FLOAT_EQ(camera->rect().height, c.viewport) << c.target;
    EXPECT_FLOAT_EQ(camera->rect().width, 1.0f);
    Step();
  }
}

TEST_F(LoadingManagerTest, HideListenersServeOneTransition) {
  int calls = 0;
  // Added before the request, so it must survive the whole load until the hide. It is added only
  // once: a count still at 1 after the second transition shows that the first one dropped it.
  lm->hideViewEvent += NuboAction<>(lm, "once", [&] { ++calls; });
  Be("Map");
  lm->LoadingScene("Restaurant", false);
  RunUntilActive("Restaurant");
  EXPECT_EQ(calls, 0);
  lm->LoadingFinish();
  Step();
  EXPECT_EQ(calls, 1);
  lm->LoadingScene("Map", false);
  RunUntilActive("Map");
  lm->LoadingFinish();
  Step();
  EXPECT_EQ(calls, 1);
}

TEST_F(LoadingManagerTest, ExactlyOnePanelPictureEachShowing) {
  ASSERT_TRUE(lm->panel);
  ASSERT_TRUE(lm->panel2);
  std::map<bool, int> seen;
  // No frame runs between the switches, so the picture is picked during activation. The map is
  // keyed by whether the first picture showed, so size 2 means both came up. With an even random
  // pick, 40 equal results in a row would have a chance of 2 / 2^40.
  for (int i = 0; i < 40; ++i) {
    lm->gameObject()->SetActive(true);
    bool first = lm->panel->gameObject()->activeSelf();
    EXPECT_NE(first, lm->panel2->gameObject()->activeSelf());
    ++seen[first];
    lm->gameObject()->SetActive(false);
  }
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(LoadingManagerTest, NextRoomShowsTheNextRoomPanel) {
  WriteAsset("Resources/View/backRec.prefab", R"({"name": "backRec"})");
  std::vector<std::string> asked;
  SceneServices::AsyncResource() = [&](const std::string& path, SceneServices::AssetDone) { asked.push_back(path); };
  Rindle::Manager::UIContrl ui(nullptr, "Map");
  SceneServices::CurrentUIContrl() = [&] { return &ui; };
  lm->NextRoom("whatever");
  EXPECT_EQ(asked, (std::vector<std::string>{"View/backRec"}));
  errors.clear();
  Rindle::LoadSceneTools::ToScene("Restaurant");
  EXPECT_TRUE(LoggedError("11111111"));
  EXPECT_EQ(lm->TargetScene(), "Restaurant");
}

}  // namespace

#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Manager/GameManager.h"

namespace {

TEST_F(LoadingManagerTest, HubSlotsAndAssetQueueHookAreFilled) {
  Rindle::Manager::InstallSceneFlowModules();
  Rindle::Manager::GameManager hub;
  Rindle::Manager::GameManager::GetCreator(Rindle::Manager::GameManager::CreationStep::Touch)(hub);
  Rindle::Manager::GameManager::GetCreator(Rindle::Manager::GameManager::CreationStep::Loading)(hub);
  EXPECT_EQ(hub.Touch(), tm);
  EXPECT_EQ(hub.Loading(), lm);
  auto* loader = Rindle::Manager::DownLoadManager::Instance();  // may bind itself when first made
  // Counted once the loader exists, so a listener added while it was made is not mistaken for the
  // one BindLoading adds.
  int before = lm->onCompleted.Count();
  Rindle::Manager::DownLoadManager::BindLoading(*loader);
  EXPECT_EQ(lm->onCompleted.Count(), before + 1);
  Rindle::Manager::GameManager::ResetCreators();
  Rindle::Manager::DownLoadManager::BindLoading = nullptr;
}

}  // namespace

// LoadingFinish has already set the state to None, so the new request is accepted while a hide is
// still pending. That hide must then do nothing, since closing the panel would uncover a running
// load. The listener is held back too and is called once, at the end of the second transition.
TEST_F(LoadingManagerTest, ASceneAskedForDuringTheHideFrameKeepsPanelAndTouch) {
  int hides = 0;
  Be("Map");
  lm->LoadingScene("Restaurant", false);
  RunUntilActive("Restaurant");
  lm->hideViewEvent += NuboAction<>(lm, "count", [&] { ++hides; });
  lm->LoadingFinish();
  lm->LoadingScene("PlayGround", false);  // before the one-frame hide has run
  Step();
  EXPECT_TRUE(PanelShown());
  EXPECT_TRUE(tm->Disable());
  EXPECT_EQ(hides, 0);
  RunUntilActive("PlayGround");
  lm->LoadingFinish();
  Step();
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(tm->Disable());
  EXPECT_EQ(hides, 1);
}
