/*
 * Plays a script of timed input steps by queueing synthetic touches and keys. Start copies the
 * steps into one shared player; each Tick first advances the running drags, then performs the due
 * steps in order, stopping at the first that is early, names a scene that is not active or still
 * waits for its object. The per-frame input phase registered here pumps SDL events, ticks the
 * script and then samples the queue, so real and scripted input of one frame are seen together.
 */
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputScript.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Counted in unscaled time from the first failed lookup; after that the step is logged and skipped
// so the rest of the script can run.
constexpr double kObjectWaitSeconds = 10.0;

// A drag in progress; several may run at once (one per finger).
struct Drag {
  int finger = 0;
  Vector2 from, to;
  double start = 0.0;
  double duration = 0.0;
  // Set once the move to the end point is queued; the release waits for the next tick.
  bool reached = false;
};

struct Player {
  bool playing = false;
  std::vector<InputStep> steps;
  std::size_t next = 0;
  double startTime = 0.0;
  // When the step waiting for its object began waiting.
  std::optional<double> waitingSince;
  std::vector<Drag> drags;

  std::string activeScene;
  double activeSince = 0.0;
  int sceneNotice = 0;

  InputScriptPlayer::ObjectResolver resolver;
  InputScriptPlayer::WorldToScreen worldToScreen;
  InputScriptPlayer::ObjectToScreen objectToScreen;
};

Player& P() {
  static Player p;
  return p;
}

double Now() { return Time::unscaledTimeAsDouble(); }

std::string StepName(std::size_t index, const InputStep& s) {
  return "input script step " + std::to_string(index + 1) + " (" + InputActionName(s.action) + ")";
}

// A live object with this name wins. One being destroyed counts as missing, and the resolver then
// gets its chance.
Transform* Resolve(const std::string& name) {
  if (name.empty()) return nullptr;
  if (GameObject* go = GameObject::Find(name)) {
    if (!go->isDestroying()) return go->transform();
  }
  if (P().resolver) return P().resolver(name);
  return nullptr;
}

// Gives the screen point to touch, or nothing when the transform is null or its middle cannot be
// converted; Perform treats that as an object not there yet.
std::optional<Vector2> ScreenPointOf(Transform* t) {
  if (!t) return std::nullopt;
  // A point of the object's world goes through its canvas's camera when it has one.
  auto toScreen = [&](Vector3 world) -> std::optional<Vector2> {
    if (P().objectToScreen)
      if (auto point = P().objectToScreen(t, world)) return point;
    if (!P().worldToScreen) return std::nullopt;
    return P().worldToScreen(world);
  };
  const std::optional<Vector2> middle = toScreen(t->position());
  if (!middle) return std::nullopt;
  const Vector2 p = *middle;
  const Vector2 screen = InputSystem::screenSize();
  auto onScreen = [&](Vector2 q) { return q.x >= 0 && q.y >= 0 && q.x < screen.x && q.y < screen.y; };
  auto* rect = dynamic_cast<RectTransform*>(t);
  if (onScreen(p) || !rect) return p;
  // An interface object whose middle lies off the screen (a carousel's neighbour card) is
  // touched where a person would: in the middle of the part of it that shows.
  Vector3 corners[4];
  rect->GetWorldCorners(corners);
  Vector2 lo = toScreen(corners[0]).value_or(p), hi = lo;
  for (int i = 1; i < 4; ++i) {
    Vector2 c = toScreen(corners[i]).value_or(p);
    lo = Vector2(std::min(lo.x, c.x), std::min(lo.y, c.y));
    hi = Vector2(std::max(hi.x, c.x), std::max(hi.y, c.y));
  }
  // Clip the box to the screen. On a 1920 by 1080 screen, a card spanning x 1800 to 2200 and y 400
  // to 600 has its middle at x 2000, off the screen; clipped to 1800..1920 it is touched at (1860,
  // 500).
  lo = Vector2(std::max(lo.x, 0.0f), std::max(lo.y, 0.0f));
  hi = Vector2(std::min(hi.x, screen.x), std::min(hi.y, screen.y));
  if (lo.x >= hi.x || lo.y >= hi.y) return p;
  return Vector2((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
}

// The finger goes down at once and moves from the next tick on, because Tick advances drags before
// it runs steps. A negative duration becomes 0, which reaches the end on that next tick.
void StartDrag(int finger, Vector2 from, Vector2 to, double duration) {
  InputSystem::InjectTouchDown(finger, from);
  P().drags.push_back({finger, from, to, Now(), std::max(duration, 0.0), false});
}

void TickDrags() {
  auto& drags = P().drags;
  const double now = Now();
  for (auto it = drags.begin(); it != drags.end();) {
    // The release comes a tick after the last move: within one sample the Ended phase would
    // replace Moved, and no frame would show the finger at its end while still down.
    if (it->reached) {
      InputSystem::InjectTouchUp(it->finger, it->to);
      it = drags.erase(it);
      continue;
    }
    double t = it->duration > 0.0 ? (now - it->start) / it->duration : 1.0;
    // The small tolerance lets rounding just below 1 count as arrived. At 0.25 s of 0.5 s, a drag
    // from x 100 to x 300 is at 200.
    if (t + 1e-9 >= 1.0) {
      InputSystem::InjectTouchMove(it->finger, it->to);
      it->reached = true;
    } else if (t > 0.0) {
      Vector2 p = it->from + (it->to - it->from) * static_cast<float>(t);
      InputSystem::InjectTouchMove(it->finger, p);
    }
    ++it;
  }
}

// Runs step `s`; false when it must wait (its object is not there yet).
bool Perform(std::size_t index, const InputStep& s) {
  switch (s.action) {
    case InputAction::Tap:
      // Both events go into the same frame's queue; InputSystem::Sample holds the release back a
      // frame so the press is seen.
      InputSystem::InjectTouchDown(s.finger, s.point);
      InputSystem::InjectTouchUp(s.finger, s.point);
      return true;
    case InputAction::Down: InputSystem::InjectTouchDown(s.finger, s.point); return true;
    case InputAction::Move: InputSystem::InjectTouchMove(s.finger, s.point); return true;
    case InputAction::Up: InputSystem::InjectTouchUp(s.finger, s.point); return true;
    case InputAction::Drag: StartDrag(s.finger, s.from, s.to, s.duration); return true;
    case InputAction::Key:
      if (s.key == "back") {
        InputSystem::InjectKey(KeyCode::Escape, true);
        InputSystem::InjectKey(KeyCode::Escape, false);
      } else {
        Log::Error(StepName(index, s) + ": unknown key \"" + s.key + "\"");
      }
      return true;
    case InputAction::TapObject:
    case InputAction::DragObject: {
      // Checked even when an object-to-screen converter is set, and not waited for: the step
      // counts as done.
      if (!P().worldToScreen) {
        Log::Error(StepName(index, s) + ": no camera converts world points to the screen; step skipped");
        return true;
      }
      auto from = ScreenPointOf(Resolve(s.object));
      std::optional<Vector2> to;
      if (s.action == InputAction::DragObject) {
        to = s.toObject.empty() ? std::optional<Vector2>(s.to) : ScreenPointOf(Resolve(s.toObject));
        if (to && !s.toObject.empty()) *to = {to->x + s.toOffset.x, to->y + s.toOffset.y};
      }
      if (!from || (s.action == InputAction::DragObject && !to)) {
        auto& p = P();
        // The timer starts at the first miss and Tick clears it once the step is done, so each
        // step gets its own full wait. Both ends are looked up afresh on every try.
        if (!p.waitingSince) p.waitingSince = Now();
        if (Now() - *p.waitingSince < kObjectWaitSeconds) return false;
        Log::Error(StepName(index, s) + ": object \"" + (from ? s.toObject : s.object) +
                   "\" not found; step skipped");
        return true;
      }
      if (Trace::IsOpen()) {
        nlohmann::ordered_json line = {{"step", index + 1}, {"action", InputActionName(s.action)}, {"object", s.object},
                                       {"point", {from->x, from->y}}};
        if (to) line["to"] = {to->x, to->y};
        Trace::Write("input", line);
      }
      if (s.action == InputAction::TapObject) {
        InputSystem::InjectTouchDown(s.finger, *from);
        InputSystem::InjectTouchUp(s.finger, *from);
      } else {
        StartDrag(s.finger, *from, *to, s.duration);
      }
      return true;
    }
  }
  return true;
}

void OnActiveSceneChanged(Scene, Scene next) {
  P().activeScene = next.name();
  P().activeSince = Now();
}

}  // namespace

void InputScriptPlayer::SetObjectResolver(ObjectResolver resolver) { P().resolver = std::move(resolver); }
void InputScriptPlayer::SetWorldToScreen(WorldToScreen convert) { P().worldToScreen = std::move(convert); }
void InputScriptPlayer::SetObjectToScreen(ObjectToScreen convert) { P().objectToScreen = std::move(convert); }
const InputScriptPlayer::WorldToScreen& InputScriptPlayer::worldToScreen() { return P().worldToScreen; }

void InputScriptPlayer::Start(const InputScript& script) {
  auto& p = P();
  p.steps = script.steps;
  p.next = 0;
  p.playing = true;
  p.startTime = Now();
  p.waitingSince.reset();
  p.drags.clear();
  // Subscribe once and keep it across Stop and later Starts; a second subscription would run the
  // callback twice per change.
  if (p.sceneNotice == 0) p.sceneNotice = SceneManager::AddActiveSceneChanged(OnActiveSceneChanged);
  Scene active = SceneManager::GetActiveScene();
  // The callback reports only changes, so the scene already active is read here and its clock
  // starts now.
  p.activeScene = active.IsValid() ? active.name() : std::string();
  p.activeSince = Now();
}

void InputScriptPlayer::Stop() {
  auto& p = P();
  p.playing = false;
  p.steps.clear();
  p.drags.clear();
  p.next = 0;
}

// Stays true after the last step until the drags still running have been released.
bool InputScriptPlayer::isPlaying() { return P().playing && (P().next < P().steps.size() || !P().drags.empty()); }
int InputScriptPlayer::stepsDone() { return static_cast<int>(P().next); }

void InputScriptPlayer::Tick() {
  auto& p = P();
  if (!p.playing) return;
  TickDrags();
  while (p.next < p.steps.size()) {
    const InputStep& s = p.steps[p.next];
    double origin = p.startTime;
    if (!s.scene.empty()) {
      // Later steps wait too, even those that name no scene, so the script's order holds.
      if (p.activeScene != s.scene) return;
      origin = p.activeSince;
    }
    // With an origin of 12.0 and an offset of 1.5 the step runs on the first tick at 13.5 or
    // later. Several due steps can run in one tick.
    if (Now() + 1e-9 < origin + s.at) return;
    if (!Perform(p.next, s)) return;
    p.waitingSince.reset();
    ++p.next;
  }
}

void InputSystem::RegisterPhase() {
  // Registering again replaces the earlier entry, so the queue is not pumped and sampled twice a
  // frame.
  static int id = 0;
  if (id != 0) FrameLoop::Unregister(id);
  id = FrameLoop::Register(
      FramePhase::Input, 0,
      [] {
        InputSystem::PumpSdlEvents();
        InputScriptPlayer::Tick();
        InputSystem::Sample();
      },
      "input");
}

namespace {
InputSystem::EventHandler& OtherHandler() {
  static InputSystem::EventHandler h;
  return h;
}
}  // namespace

void InputSystem::SetOtherEventHandler(EventHandler handler) { OtherHandler() = std::move(handler); }

void InputSystem::PumpSdlEvents() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    // SDL turns a close into a quit only when no other window of ours exists; the game has one
    // window a person sees, and closing it ends the run whatever else SDL keeps.
    if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
      Application::Quit();
      if (e.type == SDL_QUIT) continue;
    }
    bool input = HandleSdlEvent(e);
    // Window events are shared: focus loss cancels touches here and may matter to the window.
    if ((!input || e.type == SDL_WINDOWEVENT) && OtherHandler()) OtherHandler()(e);
  }
}

}  // namespace engine
