#pragma once
// The input pipeline behind Input. Real SDL events (HandleSdlEvent) and injected ones
// (Inject..., used by tests and the --input player) enter the same queue; Sample(), run once
// per frame in the input phase, turns the queue into that frame's touches, mouse and keys.
//
// Injected finger ids are the caller's (0..9); SDL fingers get the lowest free id. Points are
// game-screen pixels, origin bottom left. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "engine/input/Input.h"
#include "engine/math/Math.h"

union SDL_Event;

namespace engine {

class InputSystem {
 public:
  // Touches.
  static void InjectTouchDown(int finger, Vector2 position);
  static void InjectTouchMove(int finger, Vector2 position);
  static void InjectTouchUp(int finger, Vector2 position);
  static void InjectTouchCancel(int finger);
  // Mouse (button 0 left, 1 right, 2 middle) and keys.
  static void InjectMouseMove(Vector2 position);
  static void InjectMouseButton(int button, bool down, Vector2 position);
  static void InjectKey(KeyCode key, bool down);
  // Cancels every finger and releases every button and key (focus lost, app paused).
  static void InjectCancelAll();

  // Translates one SDL event into the queue; false when it is not an input event.
  static bool HandleSdlEvent(const SDL_Event& event);

  // Drains SDL's event queue (only when SDL's video subsystem is up): input events go through
  // HandleSdlEvent, SDL_QUIT asks the application to quit, and every event that is not input
  // (window resizes, exposure...) goes to the handler set below. The input phase calls it before
  // Sample, so no other module needs to poll SDL; a module that polls SDL itself must pass
  // input events to HandleSdlEvent instead.
  static void PumpSdlEvents();
  using EventHandler = std::function<void(const SDL_Event&)>;
  static void SetOtherEventHandler(EventHandler handler);

  // Builds this frame's input from the queue. The frame loop's input phase calls it.
  static void Sample();

  // Size of the game screen in pixels (default 1920x1080) and of the window whose pixel
  // coordinates SDL mouse events carry (default: the screen size).
  static void SetScreenSize(int width, int height);
  static void SetWindowSize(int width, int height);
  static Vector2 screenSize();

  static void SetTouchSupported(bool supported);
  // Left mouse button presses also drive a touch (default on), so a desktop mouse plays the
  // game's touch path. Mouse events that SDL synthesises from touches are never doubled.
  static void SetMouseDrivesTouch(bool enabled);
  static void SetSimulateMouseWithTouches(bool enabled);

  // Taps count up when a finger goes down within this time and distance of the last tap.
  static void SetMultiTapLimits(float seconds, float pixels);

  // Registers the input phase (SDL pump, script player, then Sample) into the kernel's frame loop;
  // calling it again replaces the earlier registration.
  static void RegisterPhase();

  // Drops queued events and all state, restores defaults (tests).
  static void Reset();
};

// Plays a parsed --input script through InputSystem's injection. The kernel parses the file;
// InstallTimingModules (engine/time/TimingModules.h) starts the player, which runs in the input
// phase before the frame's sample, so a step's touch is seen in the frame it is due.
//
// Timing: `at` is read on the unscaled game clock (a game that sets the time scale to 0 under a
// dialog does not stall the script), from the player's start, or with `scene` from the moment
// that scene became active. Steps run in order; a step waits for the ones before it. A tap is
// down in the frame it is due and up in the next; a drag goes down at `from`, moves every frame
// and lifts in the frame after it reached `to`. An object step waits up to 10 s for its object
// to exist, then logs an error and is skipped.
struct InputScript;
class Transform;

class InputScriptPlayer {
 public:
  // Finds a scene object by path or by a game-specific name (e.g. a room object's data name).
  using ObjectResolver = std::function<Transform*(const std::string& name)>;
  // World point to game-screen point (the camera module installs it: main camera's
  // WorldToScreenPoint).
  using WorldToScreen = std::function<Vector2(Vector3 world)>;

  static void SetObjectResolver(ObjectResolver resolver);
  static void SetWorldToScreen(WorldToScreen convert);
  // The screen point of a world point of an object that lies on something not seen through the main
  // camera (the UI module installs it: an interface object of an overlay canvas, or of a canvas
  // drawn through another camera); nullopt leaves the object to WorldToScreen.
  using ObjectToScreen = std::function<std::optional<Vector2>(Transform* object, Vector3 world)>;
  static void SetObjectToScreen(ObjectToScreen convert);
  static const WorldToScreen& worldToScreen();

  // Starts playing `script` (copied); replaces a script that is playing.
  static void Start(const InputScript& script);
  static void Stop();
  static bool isPlaying();
  // Steps played so far.
  static int stepsDone();

  // One frame of the player; the input phase runs it before Sample.
  static void Tick();
};

}  // namespace engine
