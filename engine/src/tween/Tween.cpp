/*
 * Runs tweens and sequences from creation to kill. DOTween factories put a shared core into one
 * manager list and return a Tween handle to it; Update passes each top-level core to Advance,
 * which uses up the delay, and on to GotoFull, which works out leg and position, applies the value
 * and fires callbacks. A sequence is itself a core: its children leave the manager list and are
 * moved by the sequence's own clock. Killing only marks a core, and Update erases marked cores
 * after its loop, so callbacks may kill or create tweens at any point.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace detail {
namespace {

// Delays and durations are sums of frame steps; the slack lets a 0.4 s delay end after
// exactly 24 steps of 1/60 s instead of one frame late.
constexpr double kTimeSlack = 1e-6;

// State shared by all tweens. The generator starts from a fixed seed, so a run that makes the same
// draws in the same order gets the same shakes again.
struct Manager {
  std::vector<std::shared_ptr<TweenCore>> tweens;
  Ease defaultEase = Ease::OutQuad;
  bool defaultAutoKill = true;
  std::mt19937 random{12345u};
  // Set while Update loops, so an Update called from a tween callback returns at once and does not
  // advance tweens twice.
  bool updating = false;
};

Manager& M() {
  static Manager m;
  return m;
}

// Runs the callbacks of a hook in order; stops early when one of them kills the tween.
// Works on a copy, so callbacks may add callbacks or kill the tween.
bool Fire(TweenCore& t, const std::vector<TweenCallback>& hook) {
  if (hook.empty()) return !t.killed;
  // A callback may drop the last other reference to the core; this one keeps t valid for the
  // killed test after the call.
  auto keep = t.shared_from_this();
  auto copy = hook;
  for (auto& cb : copy) {
    if (cb) cb();
    if (t.killed) return false;
  }
  return true;
}

void DoKill(TweenCore& t, bool withCallbacks);

// Moves the tween to `full` seconds (loops included, delay excluded) and runs the callbacks.
void GotoFull(TweenCore& t, double full) {
  if (t.killed) return;
  auto keep = t.shared_from_this();
  // Startup waits for the first move, not creation, so a start value is read after the delay has
  // passed. Settings that Startup reads, such as relative on a path, have no effect if changed
  // later.
  if (!t.startupDone) {
    t.startupDone = true;
    t.Startup();
  }
  // Start callbacks run before the first value is applied. ResetPosition does not clear the flag,
  // so Restart does not fire them again.
  if (!t.startFired) {
    t.startFired = true;
    if (!Fire(t, t.onStart)) return;
  }
  if (full < 0.0) full = 0.0;
  const double total = t.TotalDuration();
  const bool finite = t.loops >= 0;
  // Endless tweens have no end to reach. For the rest the slack makes a position a hair short of
  // the total count as finished, and full is then set to the exact total.
  const bool reachEnd = finite && full + kTimeSlack >= total;
  const int prevLoops = t.completedLoops;
  int leg;
  float pos;
  if (reachEnd) {
    full = total;
    t.completedLoops = t.loops;
    // The last leg is shown at its end. With two Yoyo loops that is leg 1 at full duration, which
    // LegProgress mirrors to 0, so the tween finishes on its start value.
    leg = std::max(t.loops - 1, 0);
    pos = t.duration;
  } else if (t.duration <= 0.0f) {
    // Endless loops of nothing: one leg per update.
    leg = t.completedLoops;
    t.completedLoops = prevLoops + 1;
    pos = 0.0f;
  } else {
    // With duration 0.5, a full of 1.2 gives 2 finished legs and position 0.2 in leg 2. A full of
    // exactly 1.0 also gives 2 finished legs, but is shown as leg 1 at position 0.5. The slack can
    // round the leg count up while full is still slightly smaller, hence the max with 0.
    double legs = std::floor((full + kTimeSlack) / t.duration);
    t.completedLoops = static_cast<int>(legs);
    leg = t.completedLoops;
    pos = static_cast<float>(std::max(0.0, full - legs * t.duration));
    if (leg > 0 && pos <= kTimeSlack) {
      // Exactly on a leg boundary: the finished leg shows its end; the next starts after it.
      leg -= 1;
      pos = t.duration;
    }
  }
  t.fullPosition = full;
  t.ApplyLeg(leg, pos);
  if (t.killed) return;
  if (!Fire(t, t.onUpdate)) return;
  // Fires once for each leg passed, so one long step over three legs calls the hook three times. A
  // jump backwards lowers completedLoops and fires nothing.
  for (int i = prevLoops; i < t.completedLoops; ++i) {
    if (!Fire(t, t.onStepComplete)) return;
  }
  // Also reached when a finished tween that was not killed is moved back, which makes it
  // unfinished again.
  if (!reachEnd) {
    t.complete = false;
    return;
  }
  // Moving a finished tween to its end again writes the value but does not repeat the completion
  // callbacks.
  if (t.complete) return;
  // Both flags change before the callbacks run, so a Restart inside onComplete can set them back
  // and is seen by the autoKill test below. Children of a sequence are exempt from that kill,
  // since a looping sequence plays them again.
  t.complete = true;
  t.playing = false;
  if (!Fire(t, t.onComplete)) return;
  // A completion callback that restarted the tween keeps it alive.
  if (t.autoKill && t.parent == nullptr && t.complete) DoKill(t, true);
}

// Time left over from the delay goes into the movement: with a delay of 0.4 and 0.39 elapsed, a
// step of 0.02 moves the tween by 0.01. While the delay lasts GotoFull is not called, so neither
// Startup nor the start callbacks run.
void Advance(TweenCore& t, double dt) {
  if (t.killed || !t.playing || t.complete) return;
  if (!t.delayComplete) {
    t.elapsedDelay += dt;
    if (t.elapsedDelay + kTimeSlack < t.delay) return;
    dt = std::max(0.0, t.elapsedDelay - t.delay);
    t.elapsedDelay = t.delay;
    t.delayComplete = true;
  }
  GotoFull(t, t.fullPosition + dt);
}

void KillChildren(TweenCore& t);

// The killed flag is set first, so a Kill made from a callback returns at once and cannot recurse.
// The core stays in the manager list until Update erases it or Clear empties the list.
void DoKill(TweenCore& t, bool withCallbacks) {
  if (t.killed) return;
  t.killed = true;
  t.playing = false;
  KillChildren(t);
  if (withCallbacks) Fire(t, t.onKill);
}

// Puts the position back to zero without touching playing; Restart and Rewind set that themselves.
// Values are rewound only after Startup, since before it no start value has been captured. With
// includeDelay false, a delay already served is not served again.
void ResetPosition(TweenCore& t, bool includeDelay) {
  if (t.startupDone) t.RewindValues();
  t.completedLoops = 0;
  t.fullPosition = 0.0;
  t.complete = false;
  if (includeDelay) {
    t.elapsedDelay = 0.0;
    t.delayComplete = false;
  }
}

// True for a live core that no sequence owns. Handles and the manager act only on such cores,
// because a child's position belongs to its sequence.
bool Controllable(const std::shared_ptr<TweenCore>& c) { return c && !c->killed && c->parent == nullptr; }

// --- sequences ---------------------------------------------------------------------------

class SequenceCore final : public TweenCore {
 public:
  // One entry on the sequence's time line. The fired flag applies to callbacks and is cleared at
  // the start of each leg, so a callback runs at most once per leg.
  struct Item {
    float start = 0.0f;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    TweenCallback callback;
    bool fired = false;
    // Time the entry takes up, its own delay and loops included: a delay of 0.5 and two legs of 1
    // s give 2.5. A callback takes none.
    float Length() const {
      if (!tween) return 0.0f;
      int legs = tween->loops < 0 ? 1 : tween->loops;
      return tween->delay + tween->duration * static_cast<float>(legs);
    }
  };

  bool isSequence() const override { return true; }

  // Puts a tween or a callback on the time line and returns false if it is refused. Refusal after
  // startup keeps the items fixed while they are being played.
  bool Add(float at, const std::shared_ptr<TweenCore>& tween, TweenCallback cb) {
    if (startupDone) {
      Log::Warning("Tween: a sequence cannot change once it has started");
      return false;
    }
    if (tween) {
      // A tween may sit in one sequence only and must not have run yet, or its captured start
      // value and position would not match the time line.
      if (tween.get() == this || tween->parent != nullptr || tween->killed || tween->startupDone) {
        Log::Warning("Tween: only a new, unused tween can be put into a sequence");
        return false;
      }
      if (tween->loops < 0) {
        Log::Warning("Tween: endless loops inside a sequence play once");
        tween->loops = 1;
      }
      // From here on Controllable is false for the tween, so Update stops driving it and drops it
      // from the manager list; the item's shared pointer keeps it alive.
      tween->parent = this;
    }
    Item item;
    item.start = std::max(at, 0.0f);
    item.tween = tween;
    item.callback = std::move(cb);
    // Stable by start time, so items at one time run in the order they were added.
    auto it = std::upper_bound(m_items.begin(), m_items.end(), item.start,
                               [](float s, const Item& i) { return s < i.start; });
    // Worked out before the insert, which moves the item's contents away.
    const float itemEnd = item.start + item.Length();
    m_items.insert(it, std::move(item));
    ExtendTo(itemEnd);
    return true;
  }

  // Makes room at the front. The last start moves along, so a later Join still lines up with the
  // same entry.
  void ShiftAll(float by) {
    for (auto& i : m_items) i.start += by;
    m_lastStart += by;
    ExtendTo(m_end + by);
  }

  float end() const { return m_end; }
  float lastStart() const { return m_lastStart; }
  void SetLastStart(float s) { m_lastStart = s; }
  // The end only ever grows, and duration follows it, because GotoFull and LegProgress read
  // duration. An interval is nothing more than a call to this.
  void ExtendTo(float e) {
    m_end = std::max(m_end, e);
    duration = m_end;
  }

  // Moves the playhead from where it was last left (m_leg, m_pos) to the new place, passing
  // through what lies between so that callbacks and children there are not skipped. With duration
  // 1, going from leg 0 at 0.8 to leg 1 at 0.3 plays 0.8 to 1, begins leg 1, then plays 0 to 0.3.
  void ApplyLeg(int leg, float pos) override {
    if (!m_applied) {
      m_applied = true;
      m_leg = 0;
      m_pos = 0.0f;
      BeginLeg(false);
    }
    // Going back plays the current leg down to its start, then continues from the end of the
    // target leg; legs in between are jumped over.
    if (leg < m_leg) {
      ApplyRange(m_leg, m_pos, 0.0f);
      if (killed) return;
      m_leg = leg;
      m_pos = duration;
      BeginLeg(false);
    }
    while (m_leg < leg) {
      ApplyRange(m_leg, m_pos, duration);
      if (killed) return;
      ++m_leg;
      m_pos = 0.0f;
      // A Yoyo leg starts where the last one ended, so its children stay as they are. For other
      // loop types they are reset to play from the start again.
      BeginLeg(loopType != LoopType::Yoyo);
    }
    ApplyRange(m_leg, m_pos, pos);
    m_pos = pos;
  }

  // Resets in reverse order, so where several children write the same property the earliest one
  // has the last word. Children that never started have nothing to rewind.
  void RewindValues() override {
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
      it->fired = false;
      if (it->tween && it->tween->startupDone) ResetPosition(*it->tween, true);
    }
    m_leg = 0;
    m_pos = 0.0f;
  }

  // Children die with their sequence, but without their own kill callbacks.
  void KillAllChildren() {
    for (auto& i : m_items) {
      if (i.tween) DoKill(*i.tween, false);
    }
  }

 private:
  void BeginLeg(bool rewindChildren) {
    for (auto& i : m_items) i.fired = false;
    if (!rewindChildren) return;
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
      if (it->tween && it->tween->startupDone) ResetPosition(*it->tween, true);
    }
  }

  // Turns a leg position into time on the item line, through the sequence's own ease and loop
  // type. On an odd Yoyo leg with duration 2 and linear ease, position 0.5 becomes time 1.5, which
  // is how the children come to run backwards.
  float SequenceTime(int leg, float pos) const {
    float p = LegProgress(*this, leg, pos);
    return p * duration;
  }

  // Moves a child directly with GotoFull, as Advance never runs for it; its delay is therefore
  // subtracted here. Before the delay ends an unstarted child is left alone, while a started one
  // is held at 0. A child whose target is gone is skipped, and the rest of the sequence goes on.
  void DriveChild(Item& item, float localTime) {
    TweenCore& c = *item.tween;
    if (c.killed || !c.TargetAlive()) return;
    double p = static_cast<double>(localTime) - c.delay;
    if (p < 0.0) {
      if (!c.startupDone) return;
      p = 0.0;
    }
    GotoFull(c, p);
  }

  void ApplyRange(int leg, float fromPos, float toPos) {
    if (duration <= 0.0f) {
      // Only callbacks and empty tweens: everything happens at time 0.
      for (std::size_t k = 0; k < m_items.size() && !killed; ++k) Reach(k, 0.0f, true);
      return;
    }
    const float from = SequenceTime(leg, fromPos);
    const float to = SequenceTime(leg, toPos);
    // Equal times count as forward, so a step of no length still applies the current values.
    if (to >= from) {
      for (std::size_t k = 0; k < m_items.size() && !killed; ++k) {
        Item& item = m_items[k];
        // Items are sorted by start, so nothing after this one can be due either.
        if (item.start > to + static_cast<float>(kTimeSlack)) break;
        if (!item.tween) {
          Reach(k, to, true);
          continue;
        }
        const float itemEnd = item.start + item.Length();
        // Skips a child that finished before this step began; applying it again could overwrite
        // what a later child does to the same property.
        if (item.tween->complete && itemEnd <= from) continue;
        // Capped at the item's length so a child passed in one big step lands exactly on its end:
        // start 1, length 0.5 and time 2 give 0.5, not 1.
        DriveChild(item, std::min(to - item.start, item.Length()));
      }
    } else {
      // Backwards the items are visited last to first, undoing them in the opposite order.
      // Children that start after the old time or have never run need no undoing.
      for (std::size_t k = m_items.size(); k-- > 0 && !killed;) {
        Item& item = m_items[k];
        if (!item.tween) {
          Reach(k, to, false);
          continue;
        }
        if (item.start > from) continue;
        if (!item.tween->startupDone) continue;
        DriveChild(item, std::max(to - item.start, 0.0f));
      }
    }
  }

  void Reach(std::size_t k, float time, bool forward) {
    Item& item = m_items[k];
    if (item.tween) {
      DriveChild(item, item.Length());
      return;
    }
    if (item.fired) return;
    bool crossed = forward ? item.start <= time + static_cast<float>(kTimeSlack) : item.start >= time;
    if (!crossed) return;
    // Set before the call, so a callback that moves the sequence does not set itself off again.
    item.fired = true;
    auto cb = item.callback;  // the callback may change the sequence
    auto keep = shared_from_this();
    if (cb) cb();
  }

  std::vector<Item> m_items;
  float m_end = 0.0f;
  // Start of the tween last appended or inserted, which Join uses. Callbacks and joined tweens do
  // not change it.
  float m_lastStart = 0.0f;
  bool m_applied = false;
  int m_leg = 0;
  float m_pos = 0.0f;
};

void KillChildren(TweenCore& t) {
  if (t.isSequence()) static_cast<SequenceCore&>(t).KillAllChildren();
}

// --- shakes, punches and paths -----------------------------------------------------------

class OffsetTween final : public TweenCore {
 public:
  OffsetTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter)
      : m_getter(std::move(getter)), m_setter(std::move(setter)) {}

  // Offsets at equal time steps; the value is interpolated between them, starting from 0.
  std::vector<Vector3> offsets;

  // The value found at the start is the fixed base for all offsets, so other changes to the
  // property during the tween are overwritten.
  void Startup() override { m_start = m_getter ? m_getter() : Vector3{}; }

  // With 4 offsets and progress 0.6, f is 2.4, so the value lies 0.4 of the way from offsets[1] to
  // offsets[2]. At progress 1 the index is held at 3 and the last offset is taken exactly, without
  // interpolation error.
  void ApplyLeg(int leg, float pos) override {
    float p = LegProgress(*this, leg, pos);
    Vector3 off{};
    if (!offsets.empty()) {
      float f = Mathf::Clamp01(p) * static_cast<float>(offsets.size());
      int i = std::min(static_cast<int>(f), static_cast<int>(offsets.size()) - 1);
      float u = f - static_cast<float>(i);
      Vector3 a = i == 0 ? Vector3{} : offsets[static_cast<std::size_t>(i - 1)];
      Vector3 b = offsets[static_cast<std::size_t>(i)];
      off = Vector3::LerpUnclamped(a, b, u);
      if (p >= 1.0f) off = offsets.back();
    }
    if (m_setter) m_setter(m_start + off);
  }

 private:
  std::function<Vector3()> m_getter;
  std::function<void(Vector3)> m_setter;
  Vector3 m_start{};
};

class PathTween final : public TweenCore {
 public:
  PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, std::vector<Vector3> waypoints,
            PathType type)
      : m_getter(std::move(getter)), m_setter(std::move(setter)), m_waypoints(std::move(waypoints)), m_type(type) {}

  // Builds two tables of equal size: points along the path, and the distance travelled up to each.
  // Relative waypoints all count from the start point, not from the one before.
  void Startup() override {
    Vector3 start = m_getter ? m_getter() : Vector3{};
    std::vector<Vector3> pts;
    pts.push_back(start);
    for (auto w : m_waypoints) pts.push_back(relative ? start + w : w);
    // Sample the curve densely and walk it by length, so the speed along it is constant.
    m_samples.clear();
    m_lengths.clear();
    // A straight segment needs just its end point. A curved one gets 16, so a start and two
    // waypoints make 33 samples.
    const int sub = m_type == PathType::CatmullRom ? 16 : 1;
    m_samples.push_back(pts[0]);
    for (std::size_t s = 0; s + 1 < pts.size(); ++s) {
      for (int k = 1; k <= sub; ++k) {
        float u = static_cast<float>(k) / static_cast<float>(sub);
        m_samples.push_back(m_type == PathType::CatmullRom ? CatmullRom(pts, s, u) : Vector3::LerpUnclamped(pts[s], pts[s + 1], u));
      }
    }
    float total = 0.0f;
    m_lengths.push_back(0.0f);
    for (std::size_t i = 1; i < m_samples.size(); ++i) {
      total += Vector3::Distance(m_samples[i - 1], m_samples[i]);
      m_lengths.push_back(total);
    }
  }

  void ApplyLeg(int leg, float pos) override {
    if (m_samples.empty()) return;
    float p = LegProgress(*this, leg, pos);
    Vector3 v = m_samples.back();
    const float total = m_lengths.back();
    // A path of no length has no distance to divide by, so it shows its first sample until
    // progress reaches 1.
    if (total <= 0.0f || m_samples.size() == 1) {
      v = p >= 1.0f ? m_samples.back() : m_samples.front();
    } else if (p <= 0.0f) {
      v = m_samples.front();
    } else if (p < 1.0f) {
      float d = p * total;
      // Finds the first sample beyond the wanted distance. With lengths 0, 3, 7 and progress 0.5,
      // d is 3.5, i is 2 and u is 0.5 / 4 = 0.125. As d is above 0 here and the first length is 0,
      // i - 1 is a valid index.
      auto it = std::upper_bound(m_lengths.begin(), m_lengths.end(), d);
      std::size_t i = static_cast<std::size_t>(it - m_lengths.begin());
      if (i >= m_samples.size()) i = m_samples.size() - 1;
      float seg = m_lengths[i] - m_lengths[i - 1];
      float u = seg > 0.0f ? (d - m_lengths[i - 1]) / seg : 0.0f;
      v = Vector3::LerpUnclamped(m_samples[i - 1], m_samples[i], u);
    }
    if (m_setter) m_setter(v);
  }

 private:
  // Curve piece from p[s] at u = 0 to p[s + 1] at u = 1, shaped by the neighbours on either side.
  // At the ends of the path, where a neighbour is lacking, the end point itself is used twice.
  static Vector3 CatmullRom(const std::vector<Vector3>& p, std::size_t s, float u) {
    Vector3 p0 = s == 0 ? p[0] : p[s - 1];
    Vector3 p1 = p[s];
    Vector3 p2 = p[s + 1];
    Vector3 p3 = s + 2 < p.size() ? p[s + 2] : p[s + 1];
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
  }

  std::function<Vector3()> m_getter;
  std::function<void(Vector3)> m_setter;
  std::vector<Vector3> m_waypoints;
  PathType m_type;
  std::vector<Vector3> m_samples;
  std::vector<float> m_lengths;
};

// Writes no value, yet still runs through GotoFull, so its time and callbacks work; DOTween::Delay
// is built on it.
class EmptyTween final : public TweenCore {
 public:
  void ApplyLeg(int, float) override {}
};

}  // namespace

// A custom function wins over the enum. An unset ease is looked up on each call, so SetDefaultEase
// also affects tweens already running; sequences fall back to linear, which leaves their
// children's timing undistorted.
float TweenCore::EaseAt(float t) const {
  if (customEase) return customEase(t);
  Ease e = ease == Ease::Unset ? (isSequence() ? Ease::Linear : M().defaultEase) : ease;
  return EaseEvaluate(e, t, overshoot, period);
}

// A zero duration counts as finished. Odd Yoyo legs are mirrored before the ease, so the way back
// retraces the same curve: duration 2 and position 0.5 on leg 1 give 0.75. The input is clamped,
// but the eased result need not stay within 0 to 1.
float LegProgress(const TweenCore& core, int leg, float pos) {
  float t = core.duration > 0.0f ? pos / core.duration : 1.0f;
  t = Mathf::Clamp01(t);
  if (core.loopType == LoopType::Yoyo && (leg % 2) == 1) t = 1.0f - t;
  return core.EaseAt(t);
}

}  // namespace detail

using detail::Controllable;
using detail::M;

// --- handle ----------------------------------------------------------------------------

#define TWEEN_SETTING(body)               \
  if (m_core && !m_core->killed) { body; } \
  return *this

// Settings on an empty handle or a killed tween are ignored. The custom function must be cleared
// here, or EaseAt would go on preferring it.
Tween& Tween::SetEase(Ease ease) { TWEEN_SETTING(m_core->ease = ease; m_core->customEase = nullptr); }
Tween& Tween::SetEase(Ease ease, float overshoot) {
  TWEEN_SETTING(m_core->ease = ease; m_core->overshoot = overshoot; m_core->customEase = nullptr);
}
Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
  TWEEN_SETTING(m_core->ease = ease; m_core->overshoot = amplitude; m_core->period = period;
                m_core->customEase = nullptr);
}
Tween& Tween::SetEase(EaseFunction ease) { TWEEN_SETTING(m_core->customEase = std::move(ease)); }
Tween& Tween::SetDelay(float seconds) { TWEEN_SETTING(m_core->delay = std::max(seconds, 0.0f)); }
// Any negative count means endless and is stored as -1; 0 becomes 1.
Tween& Tween::SetLoops(int loops, LoopType type) {
  TWEEN_SETTING(m_core->loops = loops < 0 ? -1 : std::max(loops, 1); m_core->loopType = type);
}
Tween& Tween::SetRelative(bool relative) { TWEEN_SETTING(m_core->relative = relative); }
Tween& Tween::SetUpdate(bool unscaledTime) { TWEEN_SETTING(m_core->unscaled = unscaledTime); }
Tween& Tween::SetAutoKill(bool autoKill) { TWEEN_SETTING(m_core->autoKill = autoKill); }
Tween& Tween::SetTarget(const void* target, std::function<bool()> alive) {
  TWEEN_SETTING(m_core->target = target; m_core->alive = std::move(alive));
}
Tween& Tween::SetId(std::string id) { TWEEN_SETTING(m_core->id = std::move(id)); }
Tween& Tween::From() { TWEEN_SETTING(m_core->MakeFrom()); }
Tween& Tween::OnStart(TweenCallback cb) { TWEEN_SETTING(m_core->onStart.push_back(std::move(cb))); }
Tween& Tween::OnUpdate(TweenCallback cb) { TWEEN_SETTING(m_core->onUpdate.push_back(std::move(cb))); }
Tween& Tween::OnStepComplete(TweenCallback cb) { TWEEN_SETTING(m_core->onStepComplete.push_back(std::move(cb))); }
Tween& Tween::OnComplete(TweenCallback cb) { TWEEN_SETTING(m_core->onComplete.push_back(std::move(cb))); }
Tween& Tween::OnKill(TweenCallback cb) { TWEEN_SETTING(m_core->onKill.push_back(std::move(cb))); }
Tween& Tween::OnPlay(TweenCallback cb) { TWEEN_SETTING(m_core->onPlay.push_back(std::move(cb))); }
Tween& Tween::OnPause(TweenCallback cb) { TWEEN_SETTING(m_core->onPause.push_back(std::move(cb))); }

#undef TWEEN_SETTING

// With complete set, a finite tween first jumps to its end and fires its completion callbacks. An
// endless one has no end and is simply killed.
void Tween::Kill(bool complete) {
  if (!Controllable(m_core)) return;
  auto keep = m_core;
  if (complete && keep->loops >= 0 && !keep->complete) {
    keep->delayComplete = true;
    keep->autoKill = false;  // the kill below is the one that counts
    detail::GotoFull(*keep, keep->TotalDuration());
  }
  detail::DoKill(*keep, true);
}

void Tween::Pause() {
  if (!Controllable(m_core) || !m_core->playing) return;
  m_core->playing = false;
  detail::Fire(*m_core, m_core->onPause);
}

// Callbacks fire only on a real change of state. A finished tween cannot be resumed this way and
// needs Restart.
void Tween::Play() {
  if (!Controllable(m_core) || m_core->playing || m_core->complete) return;
  m_core->playing = true;
  detail::Fire(*m_core, m_core->onPlay);
}

void Tween::TogglePause() {
  if (!Controllable(m_core)) return;
  if (m_core->playing) {
    Pause();
  } else {
    Play();
  }
}

// Works on a finished tween as long as it was not killed, so such a tween needs SetAutoKill(false)
// or a restart from its onComplete.
void Tween::Restart(bool includeDelay) {
  if (!Controllable(m_core)) return;
  detail::ResetPosition(*m_core, includeDelay);
  m_core->playing = true;
}

void Tween::Rewind(bool includeDelay) {
  if (!Controllable(m_core)) return;
  detail::ResetPosition(*m_core, includeDelay);
  m_core->playing = false;
}

// Unlike Kill(true) this leaves autoKill as set, so a tween without it stays available afterwards.
void Tween::Complete() {
  if (!Controllable(m_core) || m_core->loops < 0 || m_core->complete) return;
  auto keep = m_core;
  keep->delayComplete = true;
  detail::GotoFull(*keep, keep->TotalDuration());
}

// The position counts seconds over all loops, without the delay. Reaching the end may auto-kill
// the tween, so killed is tested before playing is set.
void Tween::Goto(float position, bool andPlay) {
  if (!Controllable(m_core)) return;
  auto keep = m_core;
  keep->delayComplete = true;
  detail::GotoFull(*keep, position);
  if (!keep->killed) keep->playing = andPlay && !keep->complete;
}

bool Tween::IsActive() const { return m_core && !m_core->killed; }
bool Tween::IsPlaying() const { return IsActive() && m_core->playing && !m_core->complete; }
bool Tween::IsComplete() const { return IsActive() && m_core->complete; }
bool Tween::IsInitialized() const { return m_core && m_core->startupDone; }
float Tween::Duration(bool includeLoops) const {
  if (!m_core) return 0.0f;
  if (!includeLoops) return m_core->duration;
  return m_core->loops < 0 ? std::numeric_limits<float>::infinity() : m_core->duration * m_core->loops;
}
float Tween::Elapsed(bool includeLoops) const {
  if (!m_core) return 0.0f;
  if (includeLoops) return static_cast<float>(m_core->fullPosition);
  // Start time of the leg being shown. Three finished loops of 0.5 use min(3, 2), so the leg
  // starts at 1.0 and 0.5 has elapsed, not 0.
  double legStart = static_cast<double>(m_core->duration) *
                    std::min(m_core->completedLoops, m_core->loops < 0 ? m_core->completedLoops : m_core->loops - 1);
  return static_cast<float>(m_core->fullPosition - legStart);
}
// Zero and endless lengths have no fraction to compute, so they give 1 when complete and 0
// otherwise.
float Tween::ElapsedPercentage(bool includeLoops) const {
  float d = Duration(includeLoops);
  if (!m_core || d <= 0.0f || std::isinf(d)) return m_core && m_core->complete ? 1.0f : 0.0f;
  return Mathf::Clamp01(Elapsed(includeLoops) / d);
}
float Tween::ElapsedDelay() const { return m_core ? static_cast<float>(m_core->elapsedDelay) : 0.0f; }
float Tween::Delay() const { return m_core ? m_core->delay : 0.0f; }
int Tween::CompletedLoops() const { return m_core ? m_core->completedLoops : 0; }
int Tween::Loops() const { return m_core ? m_core->loops : 0; }
const void* Tween::target() const { return m_core ? m_core->target : nullptr; }

// The lambda holds the core itself, so waiting works after the handle is gone. A kill also ends
// the wait; otherwise a tween killed early would block its waiter forever.
WaitUntil Tween::WaitForCompletion() const {
  auto core = m_core;
  return WaitUntil{[core] { return !core || core->killed || core->complete; }};
}

WaitUntil Tween::WaitForKill() const {
  auto core = m_core;
  return WaitUntil{[core] { return !core || core->killed; }};
}

// --- sequences -----------------------------------------------------------------------------

namespace {
detail::SequenceCore* SeqOf(const std::shared_ptr<detail::TweenCore>& c) {
  if (!c || c->killed || !c->isSequence()) return nullptr;
  return static_cast<detail::SequenceCore*>(c.get());
}
}  // namespace

Sequence& Sequence::Append(Tween tween) {
  if (auto* s = SeqOf(m_core)) {
    // Read before Add, which moves the end. The last start is recorded only if the tween was
    // accepted.
    float at = s->end();
    if (s->Add(at, tween.core(), {})) s->SetLastStart(at);
  }
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (auto* s = SeqOf(m_core)) s->Add(s->lastStart(), tween.core(), {});
  return *this;
}

Sequence& Sequence::Insert(float atPosition, Tween tween) {
  if (auto* s = SeqOf(m_core)) {
    if (s->Add(atPosition, tween.core(), {})) s->SetLastStart(atPosition);
  }
  return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
  if (auto* s = SeqOf(m_core)) {
    if (!tween.core() || s->startupDone) return *this;
    auto& c = *tween.core();
    float len = c.delay + c.duration * static_cast<float>(c.loops < 0 ? 1 : c.loops);
    s->ShiftAll(len);
    s->Add(0.0f, tween.core(), {});
  }
  return *this;
}

// After a tween of 1 s, an interval of 0.5 makes the next appended tween start at 1.5.
Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = SeqOf(m_core)) {
    if (!s->startupDone) s->ExtendTo(s->end() + std::max(seconds, 0.0f));
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = SeqOf(m_core)) {
    if (!s->startupDone) {
      s->ShiftAll(std::max(seconds, 0.0f));
      s->ExtendTo(s->end() + 0.0f);
    }
  }
  return *this;
}

// A callback takes no time, so a tween appended next has the same start but comes after it in the
// item order.
Sequence& Sequence::AppendCallback(TweenCallback cb) {
  if (auto* s = SeqOf(m_core)) s->Add(s->end(), nullptr, std::move(cb));
  return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, TweenCallback cb) {
  if (auto* s = SeqOf(m_core)) s->Add(atPosition, nullptr, std::move(cb));
  return *this;
}

// --- manager -----------------------------------------------------------------------------

engine::Sequence DOTween::Sequence() {
  // Begins with no items and is registered at once. Unless paused or delayed, it starts with the
  // next Update that reaches it, and Add refuses items after that.
  auto core = std::make_shared<detail::SequenceCore>();
  core->autoKill = M().defaultAutoKill;
  M().tweens.push_back(core);
  return engine::Sequence(core);
}

Tween DOTween::Register(std::shared_ptr<detail::TweenCore> core, float duration) {
  core->duration = std::max(duration, 0.0f);
  core->autoKill = M().defaultAutoKill;
  M().tweens.push_back(core);
  return Tween(std::move(core));
}

Tween DOTween::To(std::function<void(float)> setter, float from, float to, float duration) {
  // Shared by both lambdas, so the getter returns from at first and later the value last written.
  auto value = std::make_shared<float>(from);
  return To(
      [value] { return *value; },
      [value, setter = std::move(setter)](float v) {
        *value = v;
        if (setter) setter(v);
      },
      to, duration);
}

Tween DOTween::Delay(float seconds, TweenCallback onComplete) {
  Tween t = Register(std::make_shared<detail::EmptyTween>(), seconds);
  if (onComplete) t.OnComplete(std::move(onComplete));
  return t;
}

Tween DOTween::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                     Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  auto core = std::make_shared<detail::OffsetTween>(std::move(getter), std::move(setter));
  // Vibrato counts offsets per second: 10 over 0.5 s gives 5. At least 2 are needed, as the last
  // is zero and n - 1 is a divisor below.
  int n = std::max(2, static_cast<int>(std::round(static_cast<float>(std::max(vibrato, 1)) * duration)));
  randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
  std::uniform_real_distribution<float> spread(-randomness, randomness);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  auto& rng = M().random;
  float angle = std::uniform_real_distribution<float>(0.0f, 360.0f)(rng);
  for (int i = 0; i < n - 1; ++i) {
    // Fading with n = 5 scales the offsets by 1, 0.75, 0.5 and 0.25.
    float k = fadeOut ? static_cast<float>(n - 1 - i) / static_cast<float>(n - 1) : 1.0f;
    // Swings to the opposite side, give or take the randomness, so 0 shakes along one line.
    if (i > 0) angle = angle + 180.0f + spread(rng);
    float rad = angle * Mathf::Deg2Rad;
    core->offsets.push_back(
        Vector3(std::cos(rad) * strength.x * k, std::sin(rad) * strength.y * k, unit(rng) * strength.z * k));
  }
  core->offsets.push_back(Vector3{});  // ends where it began
  // The offsets are spaced evenly in time; the default ease would bunch them together.
  core->ease = Ease::Linear;
  return Register(core, duration);
}

Tween DOTween::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                     float duration, int vibrato, float elasticity) {
  auto core = std::make_shared<detail::OffsetTween>(std::move(getter), std::move(setter));
  int n = std::max(2, static_cast<int>(std::round(static_cast<float>(std::max(vibrato, 1)) * duration)));
  elasticity = Mathf::Clamp01(elasticity);
  // Swings shrink and alternate: n = 5 and elasticity 0.5 give 1, -0.375, 0.5, -0.125 and then 0
  // times the punch. Elasticity 0 never swings past the start.
  for (int i = 0; i < n - 1; ++i) {
    float k = static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
    float sign = (i % 2 == 0) ? 1.0f : -elasticity;
    core->offsets.push_back(punch * (k * sign));
  }
  core->offsets.push_back(Vector3{});
  core->ease = Ease::Linear;
  return Register(core, duration);
}

Tween DOTween::Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    std::vector<Vector3> waypoints, float duration, PathType type) {
  return Register(std::make_shared<detail::PathTween>(std::move(getter), std::move(setter), std::move(waypoints), type),
                  duration);
}

namespace {
template <class Pred, class Action>
int ForEachTop(Pred pred, Action action) {
  // A copy: actions run callbacks that may create or kill tweens.
  auto list = M().tweens;
  int n = 0;
  for (auto& t : list) {
    // Tested at its turn, so a tween killed by an earlier action is neither touched nor counted.
    if (!Controllable(t) || !pred(*t)) continue;
    Tween h(t);
    action(h);
    ++n;
  }
  return n;
}
}  // namespace

int DOTween::Kill(const void* target, bool complete) {
  // A null key would match each tween that has no target, so it matches nothing instead.
  if (!target) return 0;
  return ForEachTop([target](const detail::TweenCore& t) { return t.target == target; },
                    [complete](Tween& h) { h.Kill(complete); });
}
// The count is of tweens matched, including endless ones, which Complete leaves unchanged.
int DOTween::Complete(const void* target) {
  if (!target) return 0;
  return ForEachTop([target](const detail::TweenCore& t) { return t.target == target; },
                    [](Tween& h) { h.Complete(); });
}
int DOTween::Pause(const void* target) {
  if (!target) return 0;
  return ForEachTop([target](const detail::TweenCore& t) { return t.target == target; }, [](Tween& h) { h.Pause(); });
}
int DOTween::Play(const void* target) {
  if (!target) return 0;
  return ForEachTop([target](const detail::TweenCore& t) { return t.target == target; }, [](Tween& h) { h.Play(); });
}
int DOTween::Restart(const void* target) {
  if (!target) return 0;
  return ForEachTop([target](const detail::TweenCore& t) { return t.target == target; },
                    [](Tween& h) { h.Restart(); });
}
int DOTween::KillById(const std::string& id, bool complete) {
  return ForEachTop([&id](const detail::TweenCore& t) { return t.id == id; },
                    [complete](Tween& h) { h.Kill(complete); });
}
int DOTween::KillAll(bool complete) {
  return ForEachTop([](const detail::TweenCore&) { return true; }, [complete](Tween& h) { h.Kill(complete); });
}

// A tween still in its delay counts, a paused one does not, and children of sequences are not
// seen.
bool DOTween::IsTweening(const void* target) {
  for (auto& t : M().tweens) {
    if (Controllable(t) && t->target == target && t->playing && !t->complete) return true;
  }
  return false;
}

int DOTween::TotalActiveTweens() {
  int n = 0;
  for (auto& t : M().tweens) n += Controllable(t) ? 1 : 0;
  return n;
}

int DOTween::TotalPlayingTweens() {
  int n = 0;
  for (auto& t : M().tweens) n += (Controllable(t) && t->playing && !t->complete) ? 1 : 0;
  return n;
}

void DOTween::Update(float deltaTime, float unscaledDeltaTime) {
  auto& m = M();
  if (m.updating) return;
  m.updating = true;
  // Tweens made during this phase (in callbacks) start with the next one.
  const std::size_t count = m.tweens.size();
  // Index loop with a fresh size check: callbacks may add tweens or clear them all.
  for (std::size_t i = 0; i < count && i < m.tweens.size(); ++i) {
    // Held by value, because a callback may grow or clear the list and invalidate a reference into
    // it.
    std::shared_ptr<detail::TweenCore> t = m.tweens[i];
    if (!Controllable(t)) continue;
    if (!t->TargetAlive()) {
      detail::DoKill(*t, false);
      continue;
    }
    detail::Advance(*t, t->unscaled ? unscaledDeltaTime : deltaTime);
  }
  // Erasing waits until the loop is over so the indices stay right. It drops killed tweens and
  // those that now belong to a sequence; finished ones that are not auto-killed stay.
  std::erase_if(m.tweens, [](const std::shared_ptr<detail::TweenCore>& t) { return !Controllable(t); });
  m.updating = false;
}

void DOTween::UpdateFromTime() { Update(Time::deltaTime(), Time::unscaledDeltaTime()); }

Ease DOTween::defaultEase() { return M().defaultEase; }
// Unset cannot be the default, since EaseAt would find no real ease behind it.
void DOTween::SetDefaultEase(Ease ease) { M().defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease; }
// Copied into a tween when it is created, so existing tweens keep their setting.
void DOTween::SetDefaultAutoKill(bool autoKill) { M().defaultAutoKill = autoKill; }
void DOTween::SetRandomSeed(std::uint32_t seed) { M().random.seed(seed); }

// The upper bound is left out, so (0, 3) gives 0, 1 or 2. An empty range returns the minimum
// without using up a random number.
int DOTween::RandomRange(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(M().random);
}

// Kills everything without callbacks and restores the defaults and the seed, so what runs next
// starts from the same state as a fresh manager. The list is taken out first, which leaves the
// manager empty while the cores are being killed.
void DOTween::Clear() {
  auto& m = M();
  auto list = std::move(m.tweens);
  m.tweens.clear();
  for (auto& t : list) detail::DoKill(*t, false);
  m.defaultEase = Ease::OutQuad;
  m.defaultAutoKill = true;
  m.random.seed(12345u);
  m.updating = false;
}

}  // namespace engine
