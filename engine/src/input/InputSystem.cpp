/*
 * Turns queued touch, mouse and key events into the per-frame state that the Input getters read.
 * The Inject calls and HandleSdlEvent append to a queue in one shared State; touches, buttons and
 * keys change for readers when Sample, run once a frame, applies that queue. A press and a release
 * of the same finger, button or key are kept out of one frame by putting the later event back for
 * the next sample. Mouse and touch feed each other: the left button can drive a finger, and a
 * finger can drive the mouse.
 */
#include "engine/input/InputSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdint>
#include <limits>
#include <set>

#include "engine/input/Input.h"
#include "engine/input/WindowFit.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

enum class EvKind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseMove, MouseDown, MouseUp, KeyDown, KeyUp, CancelAll };

// External finger keys: injected fingers use their id, the mouse-driven finger and SDL fingers
// live in ranges of their own so they never collide.
constexpr std::int64_t kMouseFinger = -1;
// Injected ids are ints, so keys from 2^40 upwards are out of their reach.
constexpr std::int64_t kSdlFingerBase = std::int64_t(1) << 40;

struct RawEvent {
  EvKind kind;
  std::int64_t ext = 0;
  Vector2 pos;
  int button = 0;
  KeyCode key = KeyCode::None;
};

struct Finger {
  // The key that events carry; touch.fingerId is a separate small slot number for readers.
  std::int64_t ext = 0;
  Touch touch;
  bool changed = false;
  // Added by the current sample: it must stay Began for this frame, so its release is put off.
  bool beganNow = false;
  // Mouse position and button 0 follow this finger; decided when it goes down and kept until it
  // ends.
  bool drivesMouse = false;
  // Time of the last sample in which it was not stationary, from which touch.deltaTime is
  // measured.
  double lastChange = 0.0;
};

constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct State {
  // Events since the last sample, preceded by those that sample put off.
  std::vector<RawEvent> queue;
  std::vector<Finger> fingers;
  // Snapshot for readers; an ended finger stays in it for one frame.
  std::vector<Touch> touches;

  Vector2 mouse;
  // held lasts from press to release, while down and up are set for a single frame.
  std::array<bool, kButtons> held{}, down{}, up{};
  std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};

  // Left button state as queued, to know whether a mouse move drags the mouse finger.
  bool queuedLeftHeld = false;
  std::int64_t nextSdlFinger = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> sdlFingers;  // (touchId ^ fingerId key) -> ext

  int screenW = 1920, screenH = 1080;
  // 0 until a window size is known; FingerToScreen then uses the screen size.
  int windowW = 0, windowH = 0;
  bool touchSupported = true;
  bool mouseDrivesTouch = true;
  bool simulateMouse = true;
  float tapSeconds = 0.5f;
  float tapPixels = 50.0f;

  // Far in the past, so the first touch is not taken for a second tap.
  double lastTapTime = -1e9;
  Vector2 lastTapPos;
  int lastTapCount = 0;
};

State& S() {
  static State s;
  return s;
}

// The pointer goes stale once a finger is added to the vector or erased from it.
Finger* FindFinger(std::int64_t ext) {
  for (auto& f : S().fingers) {
    if (f.ext == ext) return &f;
  }
  return nullptr;
}

// Prefers the slot equal to the caller's own id, so injected finger 3 shows as 3 when that is
// free; otherwise it takes the lowest free slot, as the mouse finger and SDL fingers do. A finger
// that ended this frame still holds its slot. Gives -1 when none is free.
int FreeFingerId(std::int64_t ext) {
  auto& s = S();
  std::array<bool, Input::kMaxTouches> used{};
  for (auto& f : s.fingers) used[static_cast<std::size_t>(f.touch.fingerId)] = true;
  if (ext >= 0 && ext < Input::kMaxTouches && !used[static_cast<std::size_t>(ext)]) return static_cast<int>(ext);
  for (int i = 0; i < Input::kMaxTouches; ++i) {
    if (!used[static_cast<std::size_t>(i)]) return i;
  }
  return -1;
}

bool Ending(const Finger& f) { return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled; }

void Push(RawEvent e) { S().queue.push_back(e); }

void MouseButtonDown(int b, std::vector<RawEvent>& deferred, const RawEvent& e) {
  auto& s = S();
  if (b < 0 || b >= kButtons) return;
  // Released this frame: the new press shows next frame, or readers would see down and up
  // together.
  if (s.up[static_cast<std::size_t>(b)]) {
    deferred.push_back(e);
    return;
  }
  s.down[static_cast<std::size_t>(b)] = true;
  s.held[static_cast<std::size_t>(b)] = true;
}

void MouseButtonUp(int b, std::vector<RawEvent>& deferred, const RawEvent& e) {
  auto& s = S();
  if (b < 0 || b >= kButtons) return;
  if (s.down[static_cast<std::size_t>(b)]) {
    deferred.push_back(e);  // pressed this frame: the release shows next frame
    return;
  }
  // Already released, for instance by a driving finger that ended: no second up.
  if (!s.held[static_cast<std::size_t>(b)]) return;
  s.up[static_cast<std::size_t>(b)] = true;
  s.held[static_cast<std::size_t>(b)] = false;
}

// Callers put off fingers that began this frame, so button 0 can be released here at once. The
// delta adds to earlier moves of the frame: 10 and then 5 gives 15. A cancel brings no position
// and keeps the last one.
void EndFinger(Finger& f, TouchPhase phase, Vector2 pos, bool hasPos) {
  auto& s = S();
  if (hasPos) {
    f.touch.deltaPosition += pos - f.touch.position;
    f.touch.position = pos;
  }
  f.touch.phase = phase;
  f.changed = true;
  if (f.drivesMouse) {
    s.mouse = f.touch.position;
    if (s.held[0]) {
      s.up[0] = true;
      s.held[0] = false;
    }
  }
}

}  // namespace

// --- Input -----------------------------------------------------------------------------------

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
  const auto& t = S().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
  return t[static_cast<std::size_t>(index)];
}
// The next Sample rebuilds this vector, so copy whatever must outlast the frame.
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::touchSupported() { return S().touchSupported; }
bool Input::simulateMouseWithTouches() { return S().simulateMouse; }
Vector3 Input::mousePosition() { return Vector3(S().mouse.x, S().mouse.y, 0.0f); }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kButtons && S().down[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kButtons && S().up[static_cast<std::size_t>(b)]; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < kButtons && S().held[static_cast<std::size_t>(b)]; }
bool Input::GetKeyDown(KeyCode k) {
  int i = static_cast<int>(k);
  return i > 0 && i < kKeys && S().keyDown[static_cast<std::size_t>(i)];
}
bool Input::GetKeyUp(KeyCode k) {
  int i = static_cast<int>(k);
  return i > 0 && i < kKeys && S().keyUp[static_cast<std::size_t>(i)];
}
bool Input::GetKey(KeyCode k) {
  int i = static_cast<int>(k);
  return i > 0 && i < kKeys && S().keyHeld[static_cast<std::size_t>(i)];
}
bool Input::anyKeyDown() {
  for (bool b : S().keyDown) {
    if (b) return true;
  }
  // Mouse buttons count too, and with them a touch that drives the mouse.
  for (bool b : S().down) {
    if (b) return true;
  }
  return false;
}

// --- injection -----------------------------------------------------------------------------

void InputSystem::InjectTouchDown(int finger, Vector2 p) { Push({EvKind::TouchDown, finger, p}); }
void InputSystem::InjectTouchMove(int finger, Vector2 p) { Push({EvKind::TouchMove, finger, p}); }
void InputSystem::InjectTouchUp(int finger, Vector2 p) { Push({EvKind::TouchUp, finger, p}); }
void InputSystem::InjectTouchCancel(int finger) { Push({EvKind::TouchCancel, finger, {}}); }

void InputSystem::InjectMouseMove(Vector2 p) {
  auto& s = S();
  Push({EvKind::MouseMove, 0, p});
  // Tests queuedLeftHeld rather than held because the press may still be waiting in the queue.
  if (s.queuedLeftHeld && s.mouseDrivesTouch && s.touchSupported) Push({EvKind::TouchMove, kMouseFinger, p});
}

void InputSystem::InjectMouseButton(int button, bool down, Vector2 p) {
  auto& s = S();
  // The move goes first so the pointer is in place when the button changes.
  Push({EvKind::MouseMove, 0, p});
  Push({down ? EvKind::MouseDown : EvKind::MouseUp, 0, p, button});
  if (button != 0) return;
  if (s.mouseDrivesTouch && s.touchSupported) {
    // A second down without an up between adds no second finger press.
    if (down && !s.queuedLeftHeld) Push({EvKind::TouchDown, kMouseFinger, p});
    if (!down && s.queuedLeftHeld) Push({EvKind::TouchUp, kMouseFinger, p});
  }
  s.queuedLeftHeld = down;
}

void InputSystem::InjectKey(KeyCode key, bool down) {
  // Sample indexes the key arrays with this value unchecked, and Count would be one past their
  // end.
  if (key == KeyCode::None || key == KeyCode::Count) return;
  Push({down ? EvKind::KeyDown : EvKind::KeyUp, 0, {}, 0, key});
}

void InputSystem::InjectCancelAll() {
  // Cleared now rather than in Sample, so a mouse move queued after this does not drag the
  // cancelled finger.
  S().queuedLeftHeld = false;
  Push({EvKind::CancelAll});
}

// --- SDL ---------------------------------------------------------------------------------------

namespace {

KeyCode MapKey(SDL_Keycode k) {
  // These ranges rely on KeyCode listing letters, digits and F keys in the same unbroken order as
  // SDL.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    // The back key reads as Escape, just as a script's "back" key does.
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    default: return KeyCode::None;
  }
}

int MapButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Window points map through the same box the presentation draws the frame into.
Vector2 WindowPointToScreen(float x, float y) {
  auto& s = S();
  // The engine:: prefix is needed: the bare name would find this two-argument function first and
  // hide the shared one.
  return engine::WindowPointToScreen(s.screenW, s.screenH, s.windowW, s.windowH, x, y);
}

// The size that matters is the window's size now, in the units its events carry: the window
// may open at any size, a window manager may change it before any size event arrives, and on a
// high-density display the drawable has more pixels than the window has points. Reading it
// from the event's own window on every pointer event keeps the first click right too.
void TrackWindow(Uint32 windowId) {
  if (windowId == 0 || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (!window) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  // A size of zero is ignored and the last known one kept.
  if (w > 0 && h > 0) InputSystem::SetWindowSize(w, h);
}

Vector2 WindowToScreen(int x, int y) { return WindowPointToScreen(static_cast<float>(x), static_cast<float>(y)); }

// SDL finger positions are 0..1 across the window.
Vector2 FingerToScreen(float x, float y) {
  auto& s = S();
  float ww = static_cast<float>(s.windowW > 0 ? s.windowW : s.screenW);
  float wh = static_cast<float>(s.windowH > 0 ? s.windowH : s.screenH);
  // Scaling to window points first lets touches and mouse clicks share one mapping: 0.5 across a
  // window 800 wide is 400.
  return WindowPointToScreen(x * ww, y * wh);
}

std::int64_t SdlFinger(SDL_TouchID touch, SDL_FingerID finger, bool create) {
  auto& s = S();
  // Two devices may use the same finger id, so the device id is mixed in.
  std::int64_t key = static_cast<std::int64_t>(touch) * 1000003 + static_cast<std::int64_t>(finger);
  for (auto& [k, ext] : s.sdlFingers) {
    if (k == key) return ext;
  }
  // No press is known for this finger, for instance when motion goes on after a cancel cleared the
  // map. The caller drops the event.
  if (!create) return std::numeric_limits<std::int64_t>::min();
  // Each new press gets a fresh key, so a finger that SDL numbers the same again can begin in the
  // very frame the old one ends.
  std::int64_t ext = kSdlFingerBase + s.nextSdlFinger++;
  s.sdlFingers.emplace_back(key, ext);
  return ext;
}

void ForgetSdlFinger(std::int64_t ext) {
  auto& v = S().sdlFingers;
  std::erase_if(v, [ext](const auto& p) { return p.second == ext; });
}

}  // namespace

bool InputSystem::HandleSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN:
      // The window size must be current before the position is converted with it.
      TrackWindow(e.tfinger.windowID);
      Push({EvKind::TouchDown, SdlFinger(e.tfinger.touchId, e.tfinger.fingerId, true),
            FingerToScreen(e.tfinger.x, e.tfinger.y)});
      return true;
    case SDL_FINGERMOTION: {
      auto ext = SdlFinger(e.tfinger.touchId, e.tfinger.fingerId, false);
      if (ext != std::numeric_limits<std::int64_t>::min()) {
        TrackWindow(e.tfinger.windowID);
        Push({EvKind::TouchMove, ext, FingerToScreen(e.tfinger.x, e.tfinger.y)});
      }
      return true;
    }
    case SDL_FINGERUP: {
      auto ext = SdlFinger(e.tfinger.touchId, e.tfinger.fingerId, false);
      if (ext != std::numeric_limits<std::int64_t>::min()) {
        TrackWindow(e.tfinger.windowID);
        Push({EvKind::TouchUp, ext, FingerToScreen(e.tfinger.x, e.tfinger.y)});
        ForgetSdlFinger(ext);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // SDL's copy of a touch
      TrackWindow(e.motion.windowID);
      InjectMouseMove(WindowToScreen(e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      TrackWindow(e.button.windowID);
      int b = MapButton(e.button.button);
      if (b >= 0) InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, WindowToScreen(e.button.x, e.button.y));
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // After a cancel has released the key, a repeat would look like a fresh press.
      if (e.key.repeat) return true;
      KeyCode k = MapKey(e.key.keysym.sym);
      if (k != KeyCode::None) InjectKey(k, e.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Releases may not arrive from here on, so forget the known fingers and end everything
        // held. Motion of a finger still on the glass is then ignored until it presses again.
        S().sdlFingers.clear();
        InjectCancelAll();
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        SetWindowSize(e.window.data1, e.window.data2);
        TrackWindow(e.window.windowID);  // the window itself wins over the event's figures
        return true;
      }
      if (e.window.event == SDL_WINDOWEVENT_SHOWN) TrackWindow(e.window.windowID);
      return false;
    case SDL_APP_WILLENTERBACKGROUND:
      S().sdlFingers.clear();
      InjectCancelAll();
      return true;
    default: return false;
  }
}

// --- sampling --------------------------------------------------------------------------------

void InputSystem::Sample() {
  auto& s = S();
  const double now = Time::unscaledTimeAsDouble();
  // Down and up flags last one frame; the held flags carry over.
  s.down.fill(false);
  s.up.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  // The last sample showed these as ended; now they give up their slots.
  std::erase_if(s.fingers, [](const Finger& f) { return Ending(f); });
  for (auto& f : s.fingers) {
    f.changed = false;
    f.beganNow = false;
    f.touch.deltaPosition = Vector2{};
  }

  auto events = std::move(s.queue);
  // A moved-from vector has no promised content, so it is emptied explicitly.
  s.queue.clear();
  std::vector<RawEvent> deferred;
  // Once one event of a finger is put off, its later ones must be too, or they would overtake it.
  // Two taps queued together take four frames: press, release, press, release.
  std::set<std::int64_t> deferredFingers;
  auto deferFinger = [&](const RawEvent& e) {
    deferredFingers.insert(e.ext);
    deferred.push_back(e);
  };

  for (const RawEvent& e : events) {
    switch (e.kind) {
      case EvKind::TouchDown: {
        if (deferredFingers.count(e.ext)) {
          deferred.push_back(e);
          break;
        }
        Finger* f = FindFinger(e.ext);
        if (f && Ending(*f)) {
          deferFinger(e);  // lifted this frame: the new touch starts next frame
          break;
        }
        if (f) {  // down again without an up: a move
          RawEvent m = e;
          m.kind = EvKind::TouchMove;
          f->touch.deltaPosition += m.pos - f->touch.position;
          f->touch.position = m.pos;
          f->changed = true;
          // A finger new this frame stays Began, so readers do not miss its start.
          if (!f->beganNow) f->touch.phase = TouchPhase::Moved;
          break;
        }
        int id = FreeFingerId(e.ext);
        // Its later moves and release will find no finger and be ignored.
        if (id < 0) break;  // more than ten fingers: the platform reports ten
        Finger nf;
        nf.ext = e.ext;
        nf.touch.fingerId = id;
        nf.touch.position = e.pos;
        nf.touch.rawPosition = e.pos;
        nf.touch.phase = TouchPhase::Began;
        nf.touch.deltaTime = 0.0f;
        // Time runs from the last lift to this press. With the default limits, a lift at 2.0 s and
        // a press at 2.3 s, 30 pixels away, counts 2; a press at 2.6 s counts 1 again.
        bool repeat = now - s.lastTapTime <= s.tapSeconds && Vector2::Distance(e.pos, s.lastTapPos) <= s.tapPixels;
        nf.touch.tapCount = repeat ? s.lastTapCount + 1 : 1;
        nf.changed = true;
        nf.beganNow = true;
        nf.lastChange = now;
        // The mouse finger is left out because its own mouse events are queued beside it. One
        // finger drives at a time, and one that finds the mouse taken does not take over later.
        if (s.simulateMouse && e.ext != kMouseFinger) {
          bool otherDrives = std::any_of(s.fingers.begin(), s.fingers.end(), [](const Finger& g) { return g.drivesMouse; });
          if (!otherDrives && !s.held[0]) {
            nf.drivesMouse = true;
            s.mouse = e.pos;
            s.down[0] = true;
            s.held[0] = true;
          }
        }
        s.fingers.push_back(nf);
        break;
      }
      case EvKind::TouchMove: {
        if (deferredFingers.count(e.ext)) {
          deferred.push_back(e);
          break;
        }
        Finger* f = FindFinger(e.ext);
        if (!f) break;
        if (Ending(*f)) break;
        // Down at x 100 and moved to 120 within one frame reads as a touch that began at 120, and
        // the next delta counts from there.
        if (f->beganNow) {
          f->touch.position = e.pos;  // still Began; the move shows in the delta of no frame
          f->touch.rawPosition = e.pos;
        } else {
          f->touch.deltaPosition += e.pos - f->touch.position;
          f->touch.position = e.pos;
          f->touch.phase = TouchPhase::Moved;
          f->changed = true;
        }
        if (f->drivesMouse) s.mouse = e.pos;
        break;
      }
      case EvKind::TouchUp:
      case EvKind::TouchCancel: {
        if (deferredFingers.count(e.ext)) {
          deferred.push_back(e);
          break;
        }
        Finger* f = FindFinger(e.ext);
        if (!f || Ending(*f)) break;
        // The press has to be seen for a frame before it can end.
        if (f->beganNow) {
          deferFinger(e);
          break;
        }
        bool up = e.kind == EvKind::TouchUp;
        EndFinger(*f, up ? TouchPhase::Ended : TouchPhase::Canceled, e.pos, up);
        // A cancelled touch does not count towards a multi-tap.
        if (up) {
          s.lastTapTime = now;
          s.lastTapPos = f->touch.position;
          s.lastTapCount = f->touch.tapCount;
        }
        break;
      }
      case EvKind::MouseMove: s.mouse = e.pos; break;
      case EvKind::MouseDown: MouseButtonDown(e.button, deferred, e); break;
      case EvKind::MouseUp: MouseButtonUp(e.button, deferred, e); break;
      case EvKind::KeyDown: {
        auto i = static_cast<std::size_t>(e.key);
        if (s.keyUp[i]) {
          deferred.push_back(e);
          break;
        }
        // A press while the key is already held raises no new down flag.
        if (!s.keyHeld[i]) s.keyDown[i] = true;
        s.keyHeld[i] = true;
        break;
      }
      case EvKind::KeyUp: {
        auto i = static_cast<std::size_t>(e.key);
        if (s.keyDown[i]) {
          deferred.push_back(e);
          break;
        }
        if (!s.keyHeld[i]) break;
        s.keyUp[i] = true;
        s.keyHeld[i] = false;
        break;
      }
      case EvKind::CancelAll: {
        for (auto& f : s.fingers) {
          if (Ending(f)) continue;
          if (f.beganNow) {
            // Began this frame, so it is cancelled in the next, after readers have seen it.
            deferFinger({EvKind::TouchCancel, f.ext});
          } else {
            EndFinger(f, TouchPhase::Canceled, {}, false);
          }
        }
        for (int b = 0; b < kButtons; ++b) {
          // MouseButtonUp puts off a button pressed this frame. A driving finger may already have
          // released button 0 in the loop above, hence the check on held.
          if (s.held[static_cast<std::size_t>(b)]) MouseButtonUp(b, deferred, {EvKind::MouseUp, 0, s.mouse, b});
        }
        for (int k = 1; k < kKeys; ++k) {
          if (s.keyHeld[static_cast<std::size_t>(k)]) {
            // Keys follow the same rule: one pressed this frame is released in the next.
            if (s.keyDown[static_cast<std::size_t>(k)]) {
              deferred.push_back({EvKind::KeyUp, 0, {}, 0, static_cast<KeyCode>(k)});
            } else {
              s.keyUp[static_cast<std::size_t>(k)] = true;
              s.keyHeld[static_cast<std::size_t>(k)] = false;
            }
          }
        }
        break;
      }
    }
  }
  // Events kept for the next frame go before anything queued after this sample.
  s.queue = std::move(deferred);

  s.touches.clear();
  for (auto& f : s.fingers) {
    if (!f.changed) {
      f.touch.phase = TouchPhase::Stationary;
      f.touch.deltaPosition = Vector2{};
    } else if (f.touch.phase == TouchPhase::Moved && f.touch.deltaPosition.x == 0.0f &&
               f.touch.deltaPosition.y == 0.0f) {
      f.touch.phase = TouchPhase::Stationary;  // moved back to where it was
    }
    if (!f.beganNow) {
      // Measured before lastChange moves on. A finger that moves at 1.00 s, rests at 1.02 and
      // moves at 1.05 reports 0.02 and then 0.05.
      f.touch.deltaTime = static_cast<float>(now - f.lastChange);
      if (f.touch.phase != TouchPhase::Stationary) f.lastChange = now;
    }
    s.touches.push_back(f.touch);
  }
}

// --- settings ----------------------------------------------------------------------------------

void InputSystem::SetScreenSize(int width, int height) {
  // Each side is checked alone; zero or less keeps the old value, so screenSize stays positive.
  if (width > 0) S().screenW = width;
  if (height > 0) S().screenH = height;
}
// Values are taken as given, and zero again means an unknown size; TrackWindow filters its own
// readings before calling.
void InputSystem::SetWindowSize(int width, int height) {
  S().windowW = width;
  S().windowH = height;
}
Vector2 InputSystem::screenSize() {
  return {static_cast<float>(S().screenW), static_cast<float>(S().screenH)};
}
// Governs whether the mouse makes touches and what Input::touchSupported reports; injected and SDL
// touches still pass.
void InputSystem::SetTouchSupported(bool supported) { S().touchSupported = supported; }
void InputSystem::SetMouseDrivesTouch(bool enabled) { S().mouseDrivesTouch = enabled; }
// Read when a finger goes down, so one already driving the mouse goes on until it ends.
void InputSystem::SetSimulateMouseWithTouches(bool enabled) { S().simulateMouse = enabled; }
void InputSystem::SetMultiTapLimits(float seconds, float pixels) {
  S().tapSeconds = seconds;
  S().tapPixels = pixels;
}

// Settings and sizes return to their defaults too, and events still queued are dropped.
void InputSystem::Reset() { S() = State{}; }

}  // namespace engine
