#pragma once
// The frame loop: one thread, fixed phase order. Other modules plug into a phase with
// Register instead of editing the loop:
//
//   FrameLoop::Register(FramePhase::Input, 0, [] { Input::Sample(); }, "input");
//
// One frame, in order:
//   Time::BeginFrame(delta)           (kernel: scaled and unscaled time of the frame)
//   SceneSwitch   due scene loads and activations, async resource completions (kernel, prio 0)
//   Input         touch/mouse/key sampling or the injected script
//   Start         Start of behaviours not yet started, in creation order (kernel, prio 0);
//                 only behaviours queued before this step begins
//   Update        Update of every started, enabled, active behaviour (kernel, prio 0)
//   Routines      CoroutineScheduler::RunAfterUpdate (kernel, prio 0), then
//                 MainThreadQueue::Drain (kernel, prio 1000)
//   Tweens, Animation, Particles, Physics (the step, then its events)
//   LateUpdate    LateUpdate of the same behaviours (kernel, prio 0)
//   Render        drawing and screen read-back requests
//   EndOfFrame    CoroutineScheduler::RunEndOfFrame (kernel, prio 0), then screen read-back
//   Destroy       frees what Destroy marked this frame, runs due delayed destroys (kernel, prio 0)
// Within a phase hooks run by ascending priority, equal priorities in registration order.
// Hooks added during a frame first run in the next frame's pass of their phase; removed hooks
// stop at once. A hook that throws is logged and the frame goes on.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

enum class FramePhase : int {
  SceneSwitch,
  Input,
  Start,
  Update,
  Routines,
  Tweens,
  Animation,
  Particles,
  Physics,
  LateUpdate,
  Render,
  EndOfFrame,
  Destroy,
  Count
};

const char* FramePhaseName(FramePhase phase);

class FrameLoop {
 public:
  using Hook = std::function<void()>;
  static constexpr double kFixedStep = 1.0 / 60.0;

  // Returns an id for Unregister (never 0).
  static int Register(FramePhase phase, int priority, Hook hook, std::string name = {});
  static void Unregister(int id);

  // Runs one whole frame. `realDeltaSeconds` is the measured duration of the previous frame
  // (Time uses the fixed step instead when in fixed-step mode).
  static void RunFrame(double realDeltaSeconds = kFixedStep);
  // Headless helper: `count` frames of the fixed step.
  static void RunFrames(int count);

  // Frames run so far (0 before the first; 1 during the first).
  static std::int64_t frameCount();
  static bool inFrame();
  static FramePhase currentPhase();

  // Removes every hook registered by other modules (tests of the loop itself); the kernel's
  // own steps stay.
  static void ClearHooks();
};

}  // namespace engine
