/*
 * Tests how raw touch, key and mouse events become the per-frame input a game reads. Events are
 * injected directly or built as SDL events, then a frame step advances the clock and samples, and
 * after that the getters are checked. Events between two samples belong to the next frame, and
 * where they would hide a phase they are spread over several frames. The later tests cover the way
 * from window pixels, which count down from the top, to the 1920x1080 screen, which counts up from
 * the bottom, including the bars around a letterboxed picture.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Input and time are static state shared by the whole test program, so both are reset on the way
// in and on the way out.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InputSystem::Reset();
    Time::Reset();
  }
  void TearDown() override {
    InputSystem::Reset();
    Time::Reset();
  }
  void Frame() {
    // The clock moves first, so that the sample works with the new frame's time when it fills in
    // touch times.
    Time::BeginFrame(1.0f / 60.0f);
    InputSystem::Sample();
  }
  // Phases of this frame's touches, in order.
  static std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> v;
    for (int i = 0; i < Input::touchCount(); ++i) v.push_back(Input::GetTouch(i).phase);
    return v;
  }
};

using P = TouchPhase;

TEST_F(InputTest, PhasesOfOneFingerFromDownToUp) {
  Frame();
  InputSystem::InjectTouchDown(0, {100, 100});
  Frame();
  ASSERT_EQ(Phases(), (std::vector<P>{P::Began}));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
  // No event came in, yet the finger is still down, so the touch stays listed as stationary.
  Frame();
  EXPECT_EQ(Phases(), (std::vector<P>{P::Stationary}));
  // Two moves in one frame merge: the delta runs from the last sampled place to the newest, (120 -
  // 100, 90 - 100).
  InputSystem::InjectTouchMove(0, {110, 95});
  InputSystem::InjectTouchMove(0, {120, 90});
  Frame();
  ASSERT_EQ(Phases(), (std::vector<P>{P::Moved}));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, -10));
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, 2.0f / 60.0f);  // since its last change
  // A move to the place where the finger already is does not count as moved.
  InputSystem::InjectTouchMove(0, {120, 90});
  Frame();
  EXPECT_EQ(Phases(), (std::vector<P>{P::Stationary}));
  InputSystem::InjectTouchUp(0, {125, 90});
  Frame();
  ASSERT_EQ(Phases(), (std::vector<P>{P::Ended}));
  // The lift brings its own position, while the raw position still holds the point where the
  // finger first went down.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(125, 90));
  EXPECT_EQ(Input::GetTouch(0).rawPosition, Vector2(100, 100));
  // An ended touch is reported for one frame and then leaves the list.
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, NoPhaseIsLostWhenEventsCrowdIntoOneFrame) {
  // Four events arrive before one sample. The first move is folded into the began frame, so that
  // touch starts at (20, 10). The lift waits for the second frame and the new press for the third,
  // so a game polling once per frame still sees each phase.
  Frame();
  InputSystem::InjectTouchDown(0, {10, 10});
  InputSystem::InjectTouchMove(0, {20, 10});
  InputSystem::InjectTouchUp(0, {30, 10});
  InputSystem::InjectTouchDown(0, {500, 500});
  Frame();
  ASSERT_EQ(Phases(), (std::vector<P>{P::Began}));
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 10));
  Frame();
  ASSERT_EQ(Phases(), (std::vector<P>{P::Ended}));
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(30, 10));
  Frame();
  ASSERT_EQ(Phases(), (std::vector<P>{P::Began}));
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(500, 500));
}

TEST_F(InputTest, CancelAndTenFingerLimit) {
  Frame();
  // Eleven fingers go down, and the eleventh finds no free place.
  for (int f = 0; f < 11; ++f) InputSystem::InjectTouchDown(f, {static_cast<float>(f * 10), 0});
  Frame();
  EXPECT_EQ(Input::touchCount(), 10);
  InputSystem::InjectTouchCancel(3);
  Frame();
  // The fingers went down in id order, so here the list index equals the finger id.
  EXPECT_EQ(Input::GetTouch(3).phase, P::Canceled);
  EXPECT_EQ(Input::GetTouch(4).phase, P::Stationary);
  InputSystem::InjectCancelAll();
  Frame();
  // Finger 3 has had its canceled frame and is gone, which leaves nine for the cancel-all.
  EXPECT_EQ(Input::touchCount(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Input::GetTouch(i).phase, P::Canceled);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapCountGrowsForQuickNearbyTaps) {
  std::vector<int> counts;
  Frame();
  // Each tap comes three frames after the one before and 5 pixels beside it, near enough in time
  // and place to continue the count.
  for (int tap = 0; tap < 3; ++tap) {
    InputSystem::InjectTouchDown(0, {100.0f + tap * 5, 100});
    Frame();
    counts.push_back(Input::GetTouch(0).tapCount);
    InputSystem::InjectTouchUp(0, {100.0f + tap * 5, 100});
    Frame();
    Frame();
  }
  // Sixty empty frames make a pause of one second, after which the count starts again at 1.
  for (int i = 0; i < 60; ++i) Frame();
  InputSystem::InjectTouchDown(0, {100, 100});
  Frame();
  counts.push_back(Input::GetTouch(0).tapCount);
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1}));
}

// --- SDL events take the same path as injected ones -------------------------------------------

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  // Zeroing the event first gives the fields that are not set here a known value.
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event FocusLost() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  // SDL marks the key-downs of a held key as repeats; the back-key test uses this flag.
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  // Motion and button data are different members of SDL's event union, so just the one that fits
  // the type may be filled.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
  }
  return e;
}

// What the two event paths are compared on. Times and tap counts are left out.
struct Snapshot {
  int fingerId;
  TouchPhase phase;
  Vector2 position;
  Vector2 delta;
  bool operator==(const Snapshot& o) const {
    return fingerId == o.fingerId && phase == o.phase && position == o.position && delta == o.delta;
  }
};

using Feed = std::function<void()>;

// Screen 1920x1080: SDL finger (x, y) in 0..1 from the top left is (x*1920, (1-y)*1080).
TEST_F(InputTest, SdlEventsGiveTheSamePhasesAsInjectedOnes) {
  // One entry per frame: the same input once as SDL events and once injected. For example, SDL
  // (0.25, 0.5) is (480, 540), and a y of 0 at the top becomes 1080. The SDL ids 42 and 9 become
  // fingers 0 and 1, and 43 takes over 0 once 42 has lifted.
  const std::vector<std::pair<Feed, Feed>> frames = {
      {[] { InputSystem::HandleSdlEvent(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f)); },
       [] { InputSystem::InjectTouchDown(0, {960, 540}); }},
      {nullptr, nullptr},  // stationary
      {[] {
         InputSystem::HandleSdlEvent(Finger(SDL_FINGERMOTION, 42, 0.25f, 0.5f));
         InputSystem::HandleSdlEvent(Finger(SDL_FINGERDOWN, 9, 0.75f, 0.25f));
       },
       [] {
         InputSystem::InjectTouchMove(0, {480, 540});
         InputSystem::InjectTouchDown(1, {1440, 810});
       }},
      {[] { InputSystem::HandleSdlEvent(Finger(SDL_FINGERUP, 42, 0.25f, 0.5f)); },
       [] { InputSystem::InjectTouchUp(0, {480, 540}); }},
      {[] { InputSystem::HandleSdlEvent(Finger(SDL_FINGERDOWN, 43, 0.5f, 0.0f)); },
       [] { InputSystem::InjectTouchDown(0, {960, 1080}); }},
      {[] { InputSystem::HandleSdlEvent(FocusLost()); }, [] { InputSystem::InjectCancelAll(); }},
      {nullptr, nullptr},
  };
  // Runs the whole table by one of the two paths, starting from the same reset state and clock,
  // and keeps a snapshot per frame.
  auto record = [this, &frames](bool sdl) {
    InputSystem::Reset();
    Time::Reset();
    std::vector<std::vector<Snapshot>> out;
    for (auto& [viaSdl, viaInject] : frames) {
      const Feed& feed = sdl ? viaSdl : viaInject;
      // An empty function stands for a frame without events; calling it would throw.
      if (feed) feed();
      Frame();
      std::vector<Snapshot> snap;
      for (auto& t : Input::touches()) snap.push_back({t.fingerId, t.phase, t.position, t.deltaPosition});
      out.push_back(snap);
    }
    return out;
  };
  auto fromSdl = record(true);
  auto injected = record(false);
  EXPECT_EQ(fromSdl, injected);
  // Fatal, because the lines below index into the list. They pin the phases themselves, since two
  // paths that were wrong in the same way would still be equal.
  ASSERT_EQ(fromSdl.size(), 7u);
  EXPECT_EQ(fromSdl[1][0].phase, P::Stationary);
  EXPECT_EQ(fromSdl[2][0].phase, P::Moved);
  EXPECT_EQ(fromSdl[2][1].phase, P::Began);
  EXPECT_EQ(fromSdl[3][0].phase, P::Ended);
  EXPECT_EQ(fromSdl[3][1].phase, P::Stationary);
  // The new finger has id 0 but sits at index 1, behind finger 1 that was already down, so the
  // list order is not the id order.
  EXPECT_EQ(fromSdl[4][1].fingerId, 0);  // the lowest free id again
  EXPECT_EQ(fromSdl[5][0].phase, P::Canceled);
  EXPECT_EQ(fromSdl[5][1].phase, P::Canceled);
  EXPECT_TRUE(fromSdl[6].empty());
}

TEST_F(InputTest, BackKeyFromSdl) {
  Frame();
  InputSystem::HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  // A repeat must not count as a new press, or holding the key would go back again and again.
  InputSystem::HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE, true));  // auto-repeat
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  InputSystem::HandleSdlEvent(Key(SDL_KEYUP, SDLK_ESCAPE));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));

  // The Android back key, pressed and released between two frames.
  InputSystem::HandleSdlEvent(Key(SDL_KEYDOWN, SDLK_AC_BACK));
  // Both events fall into one frame, so the release is held back to the next one, as with touches.
  // Otherwise a quick press could pass unseen.
  InputSystem::HandleSdlEvent(Key(SDL_KEYUP, SDLK_AC_BACK));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(InputTest, MouseButtonsAndTheMouseFinger) {
  InputSystem::SetWindowSize(960, 540);  // window at half size: pixels scale up
  Frame();
  InputSystem::HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 40));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  // Twice the window pixels, with y turned over: x = 100 * 2 = 200 and y = 1080 - 40 * 2 = 1000.
  EXPECT_EQ(Input::mousePosition(), Vector3(200, 1000, 0));
  ASSERT_EQ(Phases(), (std::vector<P>{P::Began}));
  // A pressed mouse button also acts as a finger, so code that reads touches works on a desktop
  // too.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  InputSystem::HandleSdlEvent(Mouse(SDL_MOUSEMOTION, 110, 40));
  InputSystem::HandleSdlEvent(Mouse(SDL_MOUSEMOTION, 500, 500, SDL_TOUCH_MOUSEID));  // SDL's copy of a touch
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  // The copied event would have put the pointer at (1000, 80); the result comes from the real
  // motion, 110 * 2 = 220.
  EXPECT_EQ(Input::mousePosition(), Vector3(220, 1000, 0));
  EXPECT_EQ(Phases(), (std::vector<P>{P::Moved}));
  InputSystem::HandleSdlEvent(Mouse(SDL_MOUSEBUTTONUP, 110, 40));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Phases(), (std::vector<P>{P::Ended}));
  InputSystem::HandleSdlEvent(Mouse(SDL_MOUSEMOTION, 0, 0));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);  // hovering makes no touch
}

TEST_F(InputTest, WindowPixelsMapThroughTheLetterbox) {
  // The 1920x1080 screen is shown scaled to fit and centred; the bars are outside the screen.
  struct Case {
    int windowW, windowH, x, y;
    Vector3 expected;
  } cases[] = {
      {960, 540, 480, 270, {960, 540, 0}},     // same shape: plain scale
      {1000, 1000, 500, 500, {960, 540, 0}},   // bars above and below: the centre stays the centre
      {1000, 1000, 0, 219, {0, 1080, 0}},      // top-left corner of the picture (bar is 219 px high)
      {2000, 1000, 111, 1000, {0, 0, 0}},      // bars left and right (111 px): bottom-left corner
  };
  for (const auto& c : cases) {
    InputSystem::SetWindowSize(c.windowW, c.windowH);
    InputSystem::HandleSdlEvent(Mouse(SDL_MOUSEMOTION, c.x, c.y));
    Frame();
    Vector3 p = Input::mousePosition();
    // In the square window one pixel covers 1.92 screen units, so whole-pixel input can be off by
    // nearly 2.
    EXPECT_NEAR(p.x, c.expected.x, 2.0f) << c.windowW << "x" << c.windowH;
    EXPECT_NEAR(p.y, c.expected.y, 2.0f) << c.windowW << "x" << c.windowH;
  }
}

// Nobody tells the input how big the window is: a window opened at half the screen's size, or
// resized by a window manager without a size event reaching us yet, must still map its first
// click through its real size.
TEST_F(InputTest, PointerEventsMapThroughTheRealSizeOfTheirWindow) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // Cleans up by destructor, because the fatal checks and the skip below leave the test early. The
  // window has to go before the video subsystem does.
  struct Video {
    SDL_Window* window = nullptr;
    ~Video() {
      if (window) SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  } video;
  video.window = SDL_CreateWindow("t", 0, 0, 960, 540, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  ASSERT_NE(video.window, nullptr) << SDL_GetError();
  const Uint32 id = SDL_GetWindowID(video.window);
  auto clickAt = [&](int x, int y) {
    SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, x, y);
    // The window id in the event is what lets the input find the window and ask for its present
    // size.
    down.button.windowID = id;
    InputSystem::HandleSdlEvent(down);
    Frame();
    Vector3 p = Input::mousePosition();
    // The release gets a frame of its own, so the next click starts with no button held.
    SDL_Event up = Mouse(SDL_MOUSEBUTTONUP, x, y);
    up.button.windowID = id;
    InputSystem::HandleSdlEvent(up);
    Frame();
    return p;
  };
  // The window is half the screen's size: 480 * 2 = 960 and 1080 - 135 * 2 = 810.
  Vector3 p = clickAt(480, 135);
  EXPECT_NEAR(p.x, 960, 1.0f);
  EXPECT_NEAR(p.y, 810, 1.0f);
  SDL_SetWindowSize(video.window, 1000, 1000);  // now letterboxed, no size event sent
  int w = 0, h = 0;
  SDL_GetWindowSize(video.window, &w, &h);
  // Not every video driver follows a resize request. Without the new size the numbers below would
  // mean nothing, so the test is skipped, not failed.
  if (w != 1000 || h != 1000) GTEST_SKIP() << "the video driver keeps the window at " << w << "x" << h;
  // Integer division gives 140, so the click is at y = 358. A quarter down the picture is three
  // quarters up the screen: 1080 * 3 / 4 = 810.
  p = clickAt(500, 218 + 563 / 4);  // the picture is 563 high below a 218 bar: a quarter down it
  EXPECT_NEAR(p.x, 960, 2.0f);
  EXPECT_NEAR(p.y, 810, 2.0f);
}

TEST_F(InputTest, FirstFingerActsAsMouseButtonZero) {
  Frame();
  // Finger 2 goes down before finger 5 and so drives the mouse. It is the order of arrival that
  // counts here, not an id of 0.
  InputSystem::InjectTouchDown(2, {300, 400});
  InputSystem::InjectTouchDown(5, {900, 400});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(300, 400, 0));
  InputSystem::InjectTouchMove(5, {950, 400});
  // Both fingers move in the same frame, and the mouse follows finger 2 although finger 5 was the
  // first to move.
  InputSystem::InjectTouchMove(2, {310, 400});
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vector3(310, 400, 0));
  InputSystem::InjectTouchUp(2, {310, 400});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The lifted finger is still listed with its ended phase in this frame, next to finger 5.
  EXPECT_EQ(Input::touchCount(), 2);
}

}  // namespace
}  // namespace engine
