#pragma once
// Tweens in the manner of the DOTween library the game was written against.
//
//   Tween t = DOMove(transform, {3, 0, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Sequence s = DOTween::Sequence();
//   s.Append(DORotate(btn, {0, 0, 15}, 0.15f)).Append(DORotate(btn, {0, 0, -15}, 0.3f));
//
// Life of a tween: created playing; advanced in the frame loop's tween phase by Time's scaled
// delta (or unscaled with SetUpdate(true)), starting with the phase of the frame it was made
// in. Start values are read when it starts, i.e. at its first update after the delay; OnStart
// runs then. Each update sets the value, then runs OnUpdate, then OnStepComplete for every
// leg finished, then OnComplete once the last leg is done; after that the tween is killed
// (auto-kill, on by default) and OnKill runs. Several callbacks may be added to each hook;
// they run in the order added.
//
// Loops: SetLoops(n) plays n legs in all (n = 1 is a single play, -1 endless). Restart jumps
// back to the start for each leg, Yoyo plays every second leg backwards (ease included),
// Incremental adds the whole change again for each leg.
//
// Kill(false) stops the tween where it is; no OnComplete runs. Kill(true) first completes it
// (values at their end, OnComplete runs). A tween whose target has gone (its liveness test
// fails) is killed silently at its next update, no callback of any kind. Calls through the
// handle of a killed tween do nothing.
//
// A tween put into a sequence belongs to the sequence: the sequence drives it, and control
// calls on it directly are ignored.
//
// Everything here runs on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/routine/Coroutine.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };
// Fast: Euler rotations take the shortest way per axis; FastBeyond360: the Euler values are
// interpolated as given (a rotation of 720 turns twice).
enum class RotateMode { Fast, FastBeyond360 };
enum class PathType { Linear, CatmullRom };

using TweenCallback = std::function<void()>;

namespace detail {

class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  virtual ~TweenCore() = default;

  // Settings.
  float duration = 0.0f;
  float delay = 0.0f;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Unset;
  float overshoot = kDefaultOvershoot;
  float period = 0.0f;
  EaseFunction customEase;
  bool relative = false;
  bool unscaled = false;
  bool autoKill = true;
  const void* target = nullptr;
  std::function<bool()> alive;
  std::string id;

  std::vector<TweenCallback> onStart, onUpdate, onStepComplete, onComplete, onKill, onPlay, onPause;

  // State.
  bool killed = false;
  bool playing = true;
  bool startupDone = false;
  bool startFired = false;
  bool complete = false;
  bool delayComplete = false;
  double elapsedDelay = 0.0;
  double fullPosition = 0.0;
  int completedLoops = 0;
  TweenCore* parent = nullptr;  // the owning sequence

  bool TargetAlive() const { return !alive || alive(); }
  float EaseAt(float t) const;
  double TotalDuration() const { return loops < 0 ? -1.0 : static_cast<double>(duration) * loops; }

  virtual bool isSequence() const { return false; }
  // Reads the start values; runs once, at the first update after the delay.
  virtual void Startup() {}
  // Sets the animated value for leg `leg` (0-based) at `pos` seconds into it.
  virtual void ApplyLeg(int leg, float pos) = 0;
  // Back to the start values (only after Startup).
  virtual void RewindValues() { ApplyLeg(0, 0.0f); }
  // From(): the given end becomes the start and the current value the end, applied now.
  virtual void MakeFrom() {}
};

// Leg progress 0..1 after the yoyo reversal, eased.
float LegProgress(const TweenCore& core, int leg, float pos);

template <class T>
T TweenAdd(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, Color>) {
    return Color(a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a);
  } else {
    return a + b;
  }
}
template <class T>
T TweenSub(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, Color>) {
    return Color(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a);
  } else {
    return a - b;
  }
}
template <class T>
T TweenScale(const T& a, float k) {
  if constexpr (std::is_same_v<T, Color>) {
    return Color(a.r * k, a.g * k, a.b * k, a.a * k);
  } else if constexpr (std::is_same_v<T, int>) {
    return Mathf::RoundToInt(static_cast<float>(a) * k);
  } else {
    return a * k;
  }
}
inline float WrapAngleChange(float d) {
  if (d > 180.0f) return d - 360.0f * std::ceil((d - 180.0f) / 360.0f);
  if (d < -180.0f) return d + 360.0f * std::ceil((-180.0f - d) / 360.0f);
  return d;
}

// A value moved from its start to an end through a getter and a setter.
template <class T>
class ValueTween final : public TweenCore {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end)
      : m_getter(std::move(getter)), m_setter(std::move(setter)), m_endValue(end) {}

  // Euler-angle tweens in RotateMode::Fast.
  bool shortestAngles = false;

  void Startup() override {
    if (m_fromApplied) return;
    m_start = m_getter ? m_getter() : T{};
    T end = relative ? TweenAdd(m_start, m_endValue) : m_endValue;
    m_change = TweenSub(end, m_start);
    if constexpr (std::is_same_v<T, Vector3>) {
      if (shortestAngles) {
        m_change.x = WrapAngleChange(m_change.x);
        m_change.y = WrapAngleChange(m_change.y);
        m_change.z = WrapAngleChange(m_change.z);
      }
    }
  }

  void ApplyLeg(int leg, float pos) override {
    float p = LegProgress(*this, leg, pos);
    T base = m_start;
    if (loopType == LoopType::Incremental && leg > 0) base = TweenAdd(base, TweenScale(m_change, static_cast<float>(leg)));
    if constexpr (std::is_same_v<T, int>) {
      Set(Mathf::RoundToInt(static_cast<float>(base) + static_cast<float>(m_change) * p));
    } else {
      Set(TweenAdd(base, TweenScale(m_change, p)));
    }
  }

  void MakeFrom() override {
    if (startupDone || !m_getter) return;
    T current = m_getter();
    m_start = relative ? TweenAdd(current, m_endValue) : m_endValue;
    m_change = TweenSub(current, m_start);
    m_fromApplied = true;
    Set(m_start);
  }

 private:
  void Set(const T& v) {
    if (m_setter) m_setter(v);
  }
  std::function<T()> m_getter;
  std::function<void(T)> m_setter;
  T m_endValue;
  T m_start{};
  T m_change{};
  bool m_fromApplied = false;
};

}  // namespace detail

class Sequence;

// Handle of one tween (or sequence). Copies refer to the same tween; an empty handle to none.
class Tween {
 public:
  Tween() = default;
  Tween(std::nullptr_t) {}  // NOLINT
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : m_core(std::move(core)) {}

  explicit operator bool() const { return m_core != nullptr; }
  friend bool operator==(const Tween& a, const Tween& b) { return a.m_core == b.m_core; }
  friend bool operator==(const Tween& a, std::nullptr_t) { return a.m_core == nullptr; }

  // Settings; meant to be made before the tween starts (chainable).
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float overshoot);
  Tween& SetEase(Ease ease, float amplitude, float period);
  Tween& SetEase(EaseFunction ease);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetRelative(bool relative = true);
  // true: advanced by unscaled time (ignores Time::timeScale).
  Tween& SetUpdate(bool unscaledTime);
  Tween& SetAutoKill(bool autoKill = true);
  // Binds the tween to `target` (for Kill/Complete by target); `alive` tells whether the
  // target still exists (checked before each update).
  Tween& SetTarget(const void* target, std::function<bool()> alive = {});
  Tween& SetId(std::string id);
  // Plays from the given value to the current one; the given value is applied at once.
  Tween& From();

  Tween& OnStart(TweenCallback cb);
  Tween& OnUpdate(TweenCallback cb);
  Tween& OnStepComplete(TweenCallback cb);
  Tween& OnComplete(TweenCallback cb);
  Tween& OnKill(TweenCallback cb);
  Tween& OnPlay(TweenCallback cb);
  Tween& OnPause(TweenCallback cb);

  // Control.
  void Kill(bool complete = false);
  void Pause();
  void Play();
  void TogglePause();
  // Back to the start and playing (the delay again unless `includeDelay` is false).
  void Restart(bool includeDelay = true);
  // Back to the start values and paused.
  void Rewind(bool includeDelay = true);
  // Straight to the end: values at their end, OnComplete runs; ignored for endless loops.
  void Complete();
  // To `position` seconds (loops included, delay excluded); plays on only with `andPlay`.
  void Goto(float position, bool andPlay = false);

  // Queries.
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsInitialized() const;  // started (after its delay)
  float Duration(bool includeLoops = true) const;
  float Elapsed(bool includeLoops = true) const;
  float ElapsedPercentage(bool includeLoops = true) const;
  float ElapsedDelay() const;
  float Delay() const;
  int CompletedLoops() const;
  int Loops() const;
  const void* target() const;

  // For routines: `co_await tween.WaitForCompletion();` resumes once the tween has completed
  // or was killed.
  WaitUntil WaitForCompletion() const;
  WaitUntil WaitForKill() const;

  const std::shared_ptr<detail::TweenCore>& core() const { return m_core; }

 protected:
  std::shared_ptr<detail::TweenCore> m_core;
};

using Tweener = Tween;

// A timeline of tweens and callbacks, itself a tween (loops, delay, callbacks, control).
// Default ease: Linear.
class Sequence : public Tween {
 public:
  Sequence() = default;
  Sequence(std::nullptr_t) {}  // NOLINT

  // After everything added so far.
  Sequence& Append(Tween tween);
  // At the start of the last appended or joined tween.
  Sequence& Join(Tween tween);
  // At `atPosition` seconds from the sequence's start.
  Sequence& Insert(float atPosition, Tween tween);
  // Before everything, moving the rest later.
  Sequence& Prepend(Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(TweenCallback cb);
  Sequence& InsertCallback(float atPosition, TweenCallback cb);

  Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
  Sequence& SetDelay(float s) { Tween::SetDelay(s); return *this; }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
  Sequence& SetUpdate(bool unscaledTime) { Tween::SetUpdate(unscaledTime); return *this; }
  Sequence& SetAutoKill(bool autoKill = true) { Tween::SetAutoKill(autoKill); return *this; }
  Sequence& SetTarget(const void* t, std::function<bool()> alive = {}) { Tween::SetTarget(t, std::move(alive)); return *this; }
  Sequence& SetId(std::string id) { Tween::SetId(std::move(id)); return *this; }
  Sequence& OnStart(TweenCallback cb) { Tween::OnStart(std::move(cb)); return *this; }
  Sequence& OnUpdate(TweenCallback cb) { Tween::OnUpdate(std::move(cb)); return *this; }
  Sequence& OnStepComplete(TweenCallback cb) { Tween::OnStepComplete(std::move(cb)); return *this; }
  Sequence& OnComplete(TweenCallback cb) { Tween::OnComplete(std::move(cb)); return *this; }
  Sequence& OnKill(TweenCallback cb) { Tween::OnKill(std::move(cb)); return *this; }

 private:
  friend class DOTween;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) { m_core = std::move(core); }
};

class DOTween {
 public:
  static engine::Sequence Sequence();

  // A tween of any value with +, - and * float (float, int, Vector2, Vector3, Color).
  template <class T, class Getter, class Setter>
    requires std::is_invocable_r_v<T, Getter&> && std::is_invocable_v<Setter&, T>
  static Tween To(Getter getter, Setter setter, T endValue, float duration) {
    auto core = std::make_shared<detail::ValueTween<T>>(std::function<T()>(std::move(getter)),
                                                        std::function<void(T)>(std::move(setter)), endValue);
    return Register(core, duration);
  }
  // A "virtual" tween: calls `setter` with values from `from` to `to`.
  static Tween To(std::function<void(float)> setter, float from, float to, float duration);
  // A tween of nothing, for its callbacks and duration.
  static Tween Delay(float seconds, TweenCallback onComplete = {});

  // Shakes a value around its start and back to it. `strength` per axis; `vibrato` shakes per
  // second; `randomness` in degrees (0..180) of direction change between shakes.
  static Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                     Vector3 strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
  // A kick to start + punch that springs back: `vibrato` oscillations, `elasticity` 0..1.
  static Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                     float duration, int vibrato = 10, float elasticity = 1.0f);
  // Moves along `waypoints`, starting from the current value, at constant speed.
  static Tween Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    std::vector<Vector3> waypoints, float duration, PathType type = PathType::Linear);

  // By target (top-level tweens bound with SetTarget or a shortcut); return how many.
  static int Kill(const void* target, bool complete = false);
  static int Complete(const void* target);
  static int Pause(const void* target);
  static int Play(const void* target);
  static int Restart(const void* target);
  static int KillById(const std::string& id, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const void* target);
  static int TotalActiveTweens();
  static int TotalPlayingTweens();

  // The frame loop's tween phase.
  static void Update(float deltaTime, float unscaledDeltaTime);
  // The same with Time's current deltas.
  static void UpdateFromTime();

  static Ease defaultEase();
  static void SetDefaultEase(Ease ease);
  static void SetDefaultAutoKill(bool autoKill);
  // Seed of the shake directions and text scrambling (deterministic runs).
  static void SetRandomSeed(std::uint32_t seed);
  // A number from [minInclusive, maxExclusive) of the same generator (minInclusive when the
  // range is empty).
  static int RandomRange(int minInclusive, int maxExclusive);

  // Drops every tween without callbacks and restores the defaults (tests).
  static void Clear();

  static Tween Register(std::shared_ptr<detail::TweenCore> core, float duration);
};

}  // namespace engine
