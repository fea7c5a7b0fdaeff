/*
 * Plays JSON input scripts through the real frame loop and checks what a game would see. A script
 * is parsed and started, the loop runs a fixed number of frames, and a hook in the update phase
 * writes touches and back-key changes into a list of short strings that the tests compare. The
 * last test leaves scripts aside and sends real SDL events through the queue, from pump to sample
 * to the input getters.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Frame-by-frame record of what the game sees: "<frame>:<phase letters and points>".
class InputScriptPlayerTest : public ::testing::Test {
 protected:
  // The player, the input state and the frame loop are static, so leftovers from another test must
  // go first. The recording hook is registered after the hooks are cleared, or it would be dropped
  // with them.
  void SetUp() override {
    Application::ResetWorld();
    FrameLoop::ClearHooks();
    InputSystem::Reset();
    InputScriptPlayer::Stop();
    InputScriptPlayer::SetWorldToScreen(nullptr);
    InputScriptPlayer::SetObjectResolver(nullptr);
    InputSystem::RegisterPhase();
    m_hook = FrameLoop::Register(FramePhase::Update, 0, [this] { Record(); }, "test.record");
  }
  // The hook captures this fixture and a resolver may capture a test's objects, so both are taken
  // out before those go away.
  void TearDown() override {
    InputScriptPlayer::Stop();
    InputScriptPlayer::SetWorldToScreen(nullptr);
    InputScriptPlayer::SetObjectResolver(nullptr);
    InputSystem::Reset();
    Application::ResetWorld();
    FrameLoop::ClearHooks();
  }

  void Play(const std::string& json) {
    std::string error;
    auto script = InputScript::Parse(json, &error);
    // A fatal check leaves just this helper, so after a parse error the script is not started and
    // the test goes on to fail on its own expectations.
    ASSERT_TRUE(script) << error;
    InputScriptPlayer::Start(*script);
  }

  void Record() {
    // One letter per touch phase, picked by the enum's value: began, moved, stationary, ended,
    // canceled. The string must keep the order of the enum.
    static const char* kPhase = "BMSEC";
    std::string line;
    for (const Touch& t : Input::touches()) {
      line += kPhase[static_cast<int>(t.phase)];
      line += std::to_string(t.fingerId) + "(" + std::to_string(static_cast<int>(t.position.x)) + "," +
              std::to_string(static_cast<int>(t.position.y)) + ")";
    }
    if (Input::GetKeyDown(KeyCode::Escape)) line += "backdown";
    if (Input::GetKeyUp(KeyCode::Escape)) line += "backup";
    // Frames without input leave no entry, so an empty list means nothing was seen at all. A
    // finger 0 that goes down in frame 4 gives "4:B0(100,200)".
    if (!line.empty()) m_seen.push_back(std::to_string(Time::frameCount()) + ":" + line);
  }

  int m_hook = 0;
  std::vector<std::string> m_seen;
};

TEST_F(InputScriptPlayerTest, TapsDragsAndTheBackKeyBecomeTouches) {
  // Frame n starts at unscaled time (n-1)/60.
  Play(R"([
    {"at": 0.05, "tap": [100, 200]},
    {"at": 0.1, "drag": {"from": [0, 0], "to": [30, 0], "duration": 0.05}, "finger": 1},
    {"at": 0.2, "key": "back"}
  ])");
  FrameLoop::RunFrames(16);
  // 0.05 s is 3/60, so the tap starts in frame 4; 0.1 s is frame 7 and 0.2 s is frame 13. The drag
  // lasts 3 frames at 10 pixels each, reaches its end in frame 10 and lifts one frame later.
  EXPECT_EQ(m_seen, (std::vector<std::string>{
                        "4:B0(100,200)", "5:E0(100,200)",
                        "7:B1(0,0)", "8:M1(10,0)", "9:M1(20,0)", "10:M1(30,0)", "11:E1(30,0)",
                        "13:backdown", "14:backup"}));
  EXPECT_FALSE(InputScriptPlayer::isPlaying());
  EXPECT_EQ(InputScriptPlayer::stepsDone(), 3);
}

TEST_F(InputScriptPlayerTest, SceneStepsCountFromTheSceneActivation) {
  SceneManager::CreateScene("Logo");
  Scene room = SceneManager::CreateScene("Room");
  Play(R"([{"at": 0.05, "scene": "Room", "tap": [1, 1]}])");
  // Ten frames are well past 0.05 s, yet nothing plays, because Room has not been made active.
  FrameLoop::RunFrames(10);
  EXPECT_TRUE(m_seen.empty());
  SceneManager::SetActiveScene(room);  // during frame 10's gap: counts from time 9/60
  FrameLoop::RunFrames(6);
  ASSERT_FALSE(m_seen.empty());
  // 9/60 + 3/60 = 12/60, which is the start of frame 13.
  EXPECT_EQ(m_seen.front(), "13:B0(1,1)");
}

TEST_F(InputScriptPlayerTest, ObjectStepsAimAtTheObjectsScreenPoint) {
  GameObject* apple = GameObject::Create("Apple");
  apple->transform()->SetPosition({1, 2, 0});
  GameObject* plate = GameObject::Create("Plate");
  plate->transform()->SetPosition({3, 2, 0});
  InputScriptPlayer::SetWorldToScreen([](Vector3 w) { return Vector2(w.x * 100.0f, w.y * 100.0f); });
  // The game resolves room objects by their data name.
  InputScriptPlayer::SetObjectResolver([plate](const std::string& name) -> Transform* {
    // Null for other names sends the player on to its own lookup, which is how "Apple" is still
    // found.
    return name == "盘子" ? plate->transform() : nullptr;
  });
  Play(R"([
    {"at": 0, "tapObject": "Apple"},
    {"at": 0.1, "dragObject": "Apple", "toObject": "盘子", "duration": 0.0}
  ])");
  FrameLoop::RunFrames(12);
  // A drag of zero duration still takes three frames: down on the apple, one move straight to the
  // plate, then up.
  EXPECT_EQ(m_seen, (std::vector<std::string>{"1:B0(100,200)", "2:E0(100,200)", "7:B0(100,200)", "8:M0(300,200)",
                                              "9:E0(300,200)"}));
}

TEST_F(InputScriptPlayerTest, AnObjectTargetMayBeAimedBesideIt) {
  GameObject* apple = GameObject::Create("Apple");
  apple->transform()->SetPosition({1, 2, 0});
  GameObject* plate = GameObject::Create("Plate");
  plate->transform()->SetPosition({3, 2, 0});
  InputScriptPlayer::SetWorldToScreen([](Vector3 w) { return Vector2(w.x * 100.0f, w.y * 100.0f); });
  Play(R"([{"at": 0, "dragObject": "Apple", "toObject": "Plate", "toOffset": [10, -50], "duration": 0.0}])");
  FrameLoop::RunFrames(6);
  ASSERT_FALSE(m_seen.empty());
  // The offset is in screen pixels and is added after the projection: 300 + 10 and 200 - 50.
  EXPECT_NE(m_seen.back().find("E0(310,150)"), std::string::npos) << m_seen.back();
  std::string error;
  // An offset that is not a pair fails while parsing, and the error names the field.
  EXPECT_FALSE(InputScript::Parse(R"([{"at": 0, "dragObject": "A", "toObject": "B", "toOffset": 3}])", &error));
  EXPECT_NE(error.find("toOffset"), std::string::npos);
}

TEST_F(InputScriptPlayerTest, MissingObjectWaitsThenIsSkippedWithAnError) {
  std::vector<std::string> errors;
  int sink = Log::AddSink([&errors](LogLevel level, std::string_view m) {
    if (level == LogLevel::Error) errors.emplace_back(m);
  });
  InputScriptPlayer::SetWorldToScreen([](Vector3 w) { return Vector2(w.x, w.y); });
  // Both steps are due at once, but steps run in order, so the tap has to wait behind the missing
  // object.
  Play(R"([{"at": 0, "tapObject": "Nowhere"}, {"at": 0, "tap": [5, 5]}])");
  // 600 frames are ten seconds, during which the player keeps looking and nothing is pressed.
  // Within the next three frames it gives up, logs one error and plays the tap.
  FrameLoop::RunFrames(60 * 10);
  EXPECT_TRUE(m_seen.empty());
  FrameLoop::RunFrames(3);
  // Removed before the fatal checks, because the sink writes to a local list.
  Log::RemoveSink(sink);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Nowhere"), std::string::npos);
  ASSERT_FALSE(m_seen.empty());
  EXPECT_NE(m_seen.front().find("B0(5,5)"), std::string::npos);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(SdlPumpTest, PolledEventsReachInputAndQuitStopsTheApplication) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  InputSystem::Reset();
  Application::ResetWorld();
  // Empties the queue, so that events raised while video started do not mix with the three pushed
  // below.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  std::vector<Uint32> others;
  InputSystem::SetOtherEventHandler([&others](const SDL_Event& e) { others.push_back(e.type); });

  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.x = 0.5f;
  down.tfinger.y = 0.5f;
  SDL_PushEvent(&down);
  SDL_Event user{};
  user.type = SDL_USEREVENT;
  SDL_PushEvent(&user);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);

  // Two steps are needed: pumping takes the events off the SDL queue, and sampling then publishes
  // them to the getters.
  InputSystem::PumpSdlEvents();
  InputSystem::Sample();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(960, 540));
  EXPECT_TRUE(Application::quitRequested());
  // Searches the list instead of comparing it whole, since SDL may queue events of its own.
  EXPECT_NE(std::find(others.begin(), others.end(), static_cast<Uint32>(SDL_USEREVENT)), others.end());

  // The handler refers to a local vector and must not outlive it.
  InputSystem::SetOtherEventHandler(nullptr);
  InputSystem::Reset();
  Application::ResetWorld();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace engine
