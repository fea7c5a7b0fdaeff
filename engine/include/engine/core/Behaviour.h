#pragma once
// A component with the frame hooks. Game scripts derive from it (MonoBehaviour is the same).
//
// Hook order for one behaviour (all on the main thread, in the frame loop order):
//   Awake      once, when the component is added to (or its object becomes) active in the
//              hierarchy for the first time: at AddComponent, Instantiate, scene load.
//   OnEnable   right after Awake, and at every later change to enabled-and-active.
//   Start      once, before its first Update, in the frame phase for first-frame hooks, in
//              creation order. A behaviour enabled during a frame's Update starts next frame.
//   Update     every frame while enabled and active.
//   LateUpdate every frame after animation and physics, while enabled and active.
//   OnDisable  at every change from enabled-and-active to not (also before OnDestroy).
//   OnDestroy  when destroyed, if it was ever awake (children's before their parents').
//   OnApplicationPause / OnApplicationQuit  through Application::NotifyPause and at the end of
//              the run, before the world is torn down.
// A hook that throws is logged with the object path and the loop goes on.
//
// Routines: StartCoroutine runs the routine's first step inside the call and hosts it on this
// behaviour; the routines end when the behaviour is destroyed or its object deactivated.
#include "engine/core/Component.h"
#include "engine/routine/Coroutine.h"

namespace engine {

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return m_enabled; }
  // Runs OnEnable/OnDisable synchronously when the effective state changes.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Routine host (the scheduler is the routine module's CoroutineScheduler, keyed by `this`).
  Coroutine StartCoroutine(Coroutine routine);
  void StopCoroutine(const Coroutine& routine);
  void StopAllCoroutines();

 protected:
  Behaviour() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Application notices, delivered to every awake behaviour of the loaded scenes.
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

 private:
  friend struct Lifecycle;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_enableDelivered = false;  // OnEnable ran and OnDisable has not since
  bool m_startQueued = false;
  std::uint32_t m_listIndex = 0;  // position in the frame loop's behaviour list
};

using MonoBehaviour = Behaviour;

}  // namespace engine
