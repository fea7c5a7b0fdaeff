#pragma once
// Game time. The frame loop calls BeginFrame once per frame, before anything of that frame
// runs; every reader sees the same values for the whole frame.
//
// Scaled time (deltaTime, time) follows the time scale; unscaled time follows the frame step
// only; realtimeSinceStartup reads a real clock (replaceable for tests), except in fixed step
// mode, see below. Headless runs use the fixed step, so a frame always lasts exactly 1/60 s of
// unscaled time and tests are deterministic.
#include <cstdint>
#include <functional>

namespace engine {

class Time {
 public:
  // Scaled seconds of the current frame (0 while the time scale is 0).
  static float deltaTime();
  // Scaled seconds since start-up, at the beginning of the current frame.
  static float time();
  static double timeAsDouble();
  // Scaled seconds since the last single-mode scene load (MarkLevelLoaded), 0 in that frame.
  static float timeSinceLevelLoad();
  // Called when a scene is loaded in single mode (InstallTimingModules wires it to the kernel).
  static void MarkLevelLoaded();
  static float unscaledDeltaTime();
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  // Seconds of the real clock since start-up (or since Reset); not tied to frames. In fixed
  // step mode without an injected clock it reads the frame clock (unscaledTime) instead, so
  // headless runs are repeatable; it then does not advance within a frame.
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  // Number of frames begun so far: 0 before the first frame, 1 during the first.
  static int frameCount();

  static float timeScale();
  // 0 freezes scaled time; negative values are clamped to 0.
  static void SetTimeScale(float scale);

  // Longest unscaled step a single frame may take in real-clock mode, so a stall (debugger,
  // window drag) does not make every timer fire at once.
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);

  // Fixed step mode: every frame advances unscaled time by exactly `step` seconds, whatever
  // the real delta given to BeginFrame.
  static void SetFixedStep(bool enabled, float step = 1.0f / 60.0f);
  static bool fixedStepMode();
  static float fixedStep();

  // Starts a new frame. `realDelta` is the measured real duration of the previous frame;
  // ignored in fixed step mode.
  static void BeginFrame(float realDelta);

  // Replaces the real clock (seconds, any origin); nullptr restores the steady clock.
  // realtimeSinceStartup restarts from 0 at the moment of the call.
  using Clock = std::function<double()>;
  static void SetRealtimeClock(Clock clock);

  // Back to the start-up state: frame 0, times 0, scale 1, fixed step on at 1/60 s,
  // real clock kept but re-based to 0. For tests and the executable's start.
  static void Reset();
};

}  // namespace engine
