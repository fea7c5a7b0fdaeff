/*
 * Plays keyframed animations on a set of slots and reports their progress as events. Starting an
 * animation samples its pose at once; each AdvanceTime call then moves the clock, samples the
 * data, blends with the earlier pose during a fade and writes the result to the slots through
 * ApplyPose. Events are collected in a local list during the step and delivered by Dispatch only
 * after it, so listeners see the finished pose and may start another animation. Animation and
 * Armature share the slots, while the animation data is only read.
 */
#include "engine/animation/Armature.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace engine {
namespace {
// Frame steps are summed in floats; a loop that ends within this of the frame time counts as
// ended on that frame, so a 1 s animation at 60 frames per second completes on frame 60.
constexpr double kTimeTolerance = 1e-4;
constexpr float kDefaultFade = 0.3f;
// A huge step (a stall, a debugger) must not flood listeners with loop events.
constexpr int kMaxLoopEventsPerStep = 64;
}  // namespace

// ---------------------------------------------------------------------------------- Animation

bool Animation::Start(std::string_view name, float time, int playTimes, bool playing, float fade) {
  const AnimationData* data = m_owner.data().FindAnimation(name);
  if (!data) {
    Log::Warning("Armature \"" + m_owner.name() + "\" has no animation \"" + std::string(name) + "\"");
    return false;
  }
  // A fade needs an earlier animation to start from. It copies the poses the slots have now,
  // including a half-finished blend, so a fade that interrupts another one begins without a jump.
  if (fade > 0 && m_data) {
    m_fadeFrom.clear();
    for (const Slot& s : m_owner.m_slots) m_fadeFrom.push_back(s.pose());
    m_fading = true;
    m_fadeTime = fade;
    m_fadeElapsed = 0;
  } else {
    m_fading = false;
  }
  m_data = data;
  m_state = AnimationState{};
  m_state.name = data->name;
  m_state.playTimes = playTimes < 0 ? data->playTimes : playTimes;
  m_state.totalTime = data->duration;
  double total = double(data->duration) * m_state.playTimes;
  // For a finite play the clock is held within the whole run. With a duration of 2 s and time 5,
  // two plays give a total of 4, so the clock is 4, the count 2 and the position 2, the end pose;
  // endless play gives count 2 and position fmod(5, 2) = 1.
  m_elapsed = std::max(0.0, double(time));
  if (m_state.playTimes > 0 && m_elapsed > total) m_elapsed = total;
  if (data->duration > 0) {
    m_state.currentPlayTimes = static_cast<int>(std::floor(m_elapsed / data->duration));
    if (m_state.playTimes > 0) m_state.currentPlayTimes = std::min(m_state.currentPlayTimes, m_state.playTimes);
    m_state.currentTime = m_state.playTimes > 0 && m_elapsed >= total
                              ? data->duration
                              : static_cast<float>(std::fmod(m_elapsed, double(data->duration)));
  }
  m_state.isPlaying = playing;
  // A playing start leaves this false, so the first Advance raises START; a pose set by
  // GotoAndStop counts as started, and resuming it later raises no START.
  m_started = !playing;
  // The new pose shows at once, not only after the next step.
  std::vector<SlotPose> poses;
  m_owner.data().Sample(*data, m_state.currentTime, poses);
  if (m_fading) {
    // Nothing has faded yet: the old pose stays, only displays switch.
    for (std::size_t i = 0; i < poses.size(); ++i) {
      int display = poses[i].displayIndex;
      poses[i] = m_fadeFrom[i];
      poses[i].displayIndex = display;
    }
  }
  m_owner.ApplyPose(poses, true);
  return true;
}

// An empty name resumes the current animation where it stopped. If that one has completed, it
// restarts with its last play count unless a new one is given; with nothing loaded yet, the
// default animation is used, or else the first in the data.
bool Animation::Play(std::string_view name, int playTimes) {
  if (name.empty()) {
    if (m_data && !m_state.isCompleted) {
      m_state.isPlaying = true;
      return true;
    }
    if (m_data) return Start(m_data->name, 0, playTimes < 0 ? m_state.playTimes : playTimes, true, 0);
    const ArmatureData& d = m_owner.data();
    std::string fallback = !d.defaultAnimation().empty() ? d.defaultAnimation()
                           : d.animations().empty()      ? std::string()
                                                         : d.animations().front().name;
    if (fallback.empty()) return false;
    return Start(fallback, 0, playTimes, true, 0);
  }
  return Start(name, 0, playTimes, true, 0);
}

bool Animation::FadeIn(std::string_view name, float fadeInTime, int playTimes) {
  if (!Start(name, 0, playTimes, true, fadeInTime < 0 ? kDefaultFade : fadeInTime)) return false;
  m_pendingFadeEvent = m_fading;
  return true;
}

bool Animation::GotoAndPlayByTime(std::string_view name, float time, int playTimes) {
  return Start(name, time, playTimes, true, 0);
}
bool Animation::GotoAndPlayByFrame(std::string_view name, unsigned frame, int playTimes) {
  return Start(name, static_cast<float>(frame) / m_owner.data().frameRate(), playTimes, true, 0);
}
bool Animation::GotoAndPlayByProgress(std::string_view name, float progress, int playTimes) {
  // Progress is a share of one pass: 0.25 of a 2 s animation starts at 0.5 s.
  const AnimationData* d = m_owner.data().FindAnimation(name);
  return Start(name, d ? d->duration * progress : 0, playTimes, true, 0);
}
// One play rather than endless, so a time at or past the end shows the last pose instead of
// wrapping round to the start.
bool Animation::GotoAndStopByTime(std::string_view name, float time) { return Start(name, time, 1, false, 0); }
bool Animation::GotoAndStopByFrame(std::string_view name, unsigned frame) {
  return Start(name, static_cast<float>(frame) / m_owner.data().frameRate(), 1, false, 0);
}
bool Animation::GotoAndStopByProgress(std::string_view name, float progress) {
  const AnimationData* d = m_owner.data().FindAnimation(name);
  return Start(name, d ? d->duration * progress : 0, 1, false, 0);
}

void Animation::Stop(std::string_view name) {
  if (!m_data) return;
  if (name.empty() || name == m_state.name) m_state.isPlaying = false;
}

void Animation::Reset() {
  // ApplyPose looks at m_data and at the display overrides, so both are cleared first; otherwise a
  // display set by hand would survive the return to the set-up pose.
  m_data = nullptr;
  m_state = AnimationState{};
  m_elapsed = 0;
  m_fading = false;
  m_pendingFadeEvent = false;
  std::vector<SlotPose> poses;
  for (const SlotData& s : m_owner.data().slots()) poses.push_back(s.setup);
  for (Slot& s : m_owner.m_slots) s.m_displayOverridden = false;
  m_owner.ApplyPose(poses, true);
}

bool Animation::isPlaying() const { return m_data && m_state.isPlaying && !m_state.isCompleted; }
bool Animation::isCompleted() const { return m_data && m_state.isCompleted; }
bool Animation::HasAnimation(std::string_view name) const { return m_owner.data().FindAnimation(name) != nullptr; }

std::vector<std::string> Animation::animationNames() const {
  std::vector<std::string> names;
  for (const AnimationData& a : m_owner.data().animations()) names.push_back(a.name);
  return names;
}

// Moves the clock by one step and adds the events it causes to the list, in the order START,
// FADE_IN, loop ends, COMPLETE, FADE_IN_COMPLETE. Each event takes a copy of the state as it is
// when raised.
void Animation::Advance(float dt, std::vector<EventObject>& events) {
  if (!isPlaying()) return;
  auto raise = [&](const char* type) {
    EventObject e;
    e.type = type;
    e.animationState = m_state;
    events.push_back(std::move(e));
  };
  dt *= m_timeScale;
  if (!m_started) {
    m_started = true;
    raise(EventObject::START);
    if (m_pendingFadeEvent) raise(EventObject::FADE_IN);
  }
  m_pendingFadeEvent = false;

  const float duration = m_data->duration;
  const int playTimes = m_state.playTimes;
  bool fadeDone = false;
  if (m_fading) {
    m_fadeElapsed += dt;
    if (m_fadeElapsed >= m_fadeTime) {
      m_fading = false;
      fadeDone = true;
    }
  }

  if (duration <= 0) {
    // A single pose: a finite play ends on its first step; an endless one just holds.
    if (playTimes > 0) {
      m_state.currentPlayTimes = playTimes;
      m_state.isPlaying = false;
      m_state.isCompleted = true;
      raise(EventObject::LOOP_COMPLETE);
      raise(EventObject::COMPLETE);
    }
  } else {
    int before = m_state.currentPlayTimes;
    m_elapsed += dt;
    double total = double(duration) * playTimes;
    int after;
    bool completed = playTimes > 0 && m_elapsed + kTimeTolerance >= total;
    if (completed) {
      m_elapsed = total;
      after = playTimes;
    } else {
      after = static_cast<int>(std::floor((m_elapsed + kTimeTolerance) / duration));
    }
    // A step may pass several loop ends, each with its own event. When more than 64 fall in one
    // step the oldest are dropped: from count 0 to 100, the loop runs from 37 to 100.
    int first = std::max(before + 1, after - kMaxLoopEventsPerStep + 1);
    for (int loop = first; loop <= after; ++loop) {
      m_state.currentPlayTimes = loop;
      m_state.currentTime = duration;
      // The flags change before the last loop event is raised, so that event already reports the
      // animation as completed.
      if (completed && loop == after) {
        m_state.isPlaying = false;
        m_state.isCompleted = true;
      }
      raise(EventObject::LOOP_COMPLETE);
    }
    m_state.currentPlayTimes = after;
    if (completed) {
      m_state.currentTime = duration;
      raise(EventObject::COMPLETE);
    } else {
      // Because of the tolerance the count can run slightly ahead of the clock: at 0.99995 s of an
      // endless 1 s animation it is already 1, and the difference of -0.00005 is held at 0.
      double inLoop = m_elapsed - double(after) * duration;
      m_state.currentTime = static_cast<float>(std::max(0.0, inLoop));
    }
  }

  std::vector<SlotPose>& poses = m_owner.m_scratch;
  m_owner.data().Sample(*m_data, m_state.currentTime, poses);
  if (m_fading && m_fadeFrom.size() == poses.size()) {
    // The fade runs from a frozen pose to the moving one: 0.1 s into a 0.4 s fade the weight is
    // 0.25, so an x going from 0 to 10 is 2.5. The display index is not blended and comes from the
    // new animation.
    float w = m_fadeTime > 0 ? m_fadeElapsed / m_fadeTime : 1.0f;
    for (std::size_t i = 0; i < poses.size(); ++i) {
      const SlotPose& a = m_fadeFrom[i];
      SlotPose& b = poses[i];
      b.x = a.x + (b.x - a.x) * w;
      b.y = a.y + (b.y - a.y) * w;
      b.rotation = a.rotation + (b.rotation - a.rotation) * w;
      b.scaleX = a.scaleX + (b.scaleX - a.scaleX) * w;
      b.scaleY = a.scaleY + (b.scaleY - a.scaleY) * w;
      b.alpha = a.alpha + (b.alpha - a.alpha) * w;
    }
  }
  m_owner.ApplyPose(poses, true);
  if (fadeDone) raise(EventObject::FADE_IN_COMPLETE);
}

// --------------------------------------------------------------------------------------- Slot

void Slot::SetDisplayIndex(int index) {
  // The override keeps this display while the current animation has no display keys for the slot;
  // ApplyPose ends it as soon as one does. An index outside the list, such as -1, shows nothing.
  m_pose.displayIndex = index;
  m_displayOverridden = true;
}

std::string Slot::currentDisplay() const {
  int i = m_pose.displayIndex;
  if (i < 0 || static_cast<std::size_t>(i) >= m_data->displays.size()) return {};
  return m_data->displays[static_cast<std::size_t>(i)];
}

// ----------------------------------------------------------------------------------- Armature

Armature::Armature(std::shared_ptr<const ArmatureData> data) : m_data(std::move(data)), m_animation(*this) {
  if (!m_data) m_data = std::make_shared<ArmatureData>();
  for (const SlotData& s : m_data->slots()) {
    Slot slot;
    // The slot points into the data's own list; m_data keeps that list alive for as long as the
    // armature exists.
    slot.m_data = &s;
    slot.m_pose = s.setup;
    m_slots.push_back(slot);
  }
}

Armature::~Armature() { *m_alive = false; }

const std::string& Armature::name() const { return m_data->name(); }

Slot* Armature::GetSlot(std::string_view name) {
  for (Slot& s : m_slots)
    if (s.name() == name) return &s;
  return nullptr;
}

int Armature::AddEventListener(const std::string& type, Listener listener) {
  int id = m_nextListener++;
  m_listeners.push_back({id, type, std::move(listener)});
  return id;
}

void Armature::RemoveEventListener(const std::string& type, int id) {
  std::erase_if(m_listeners, [&](const Entry& e) { return e.id == id && e.type == type; });
}

void Armature::RemoveAllEventListeners() { m_listeners.clear(); }

void Armature::TakeEventListeners(Armature& other) {
  // Ids stay valid: callers remove by the id they were given.
  for (Entry& e : other.m_listeners) {
    m_nextListener = std::max(m_nextListener, e.id + 1);
    m_listeners.push_back(std::move(e));
  }
  m_nextListener = std::max(m_nextListener, other.m_nextListener);
  other.m_listeners.clear();
}

bool Armature::HasEventListener(const std::string& type) const {
  return std::any_of(m_listeners.begin(), m_listeners.end(), [&](const Entry& e) { return e.type == type; });
}

void Armature::AdvanceTime(float dt) {
  std::vector<EventObject> events;
  m_animation.Advance(dt, events);
  Dispatch(events);
}

void Armature::ApplyPose(const std::vector<SlotPose>& poses, bool withDisplays) {
  const AnimationData* anim = m_animation.m_data;
  for (std::size_t i = 0; i < m_slots.size() && i < poses.size(); ++i) {
    Slot& slot = m_slots[i];
    int display = slot.m_pose.displayIndex;
    slot.m_pose = poses[i];
    bool keyed = false;
    if (anim && withDisplays) {
      for (const SlotTimeline& t : anim->timelines)
        if (static_cast<std::size_t>(t.slot) == i)
          for (const SlotKeyframe& f : t.frames) keyed = keyed || f.displayIndex.has_value();
    }
    if (keyed) {
      slot.m_displayOverridden = false;
    } else if (slot.m_displayOverridden) {
      slot.m_pose.displayIndex = display;
    }
  }
}

void Armature::Dispatch(std::vector<EventObject>& events) {
  if (events.empty()) return;
  // The shared flag outlives the armature, and the events belong to the caller, so both can still
  // be used after a listener has destroyed this object.
  std::shared_ptr<bool> alive = m_alive;
  for (EventObject& e : events) {
    e.armature = this;
    e.component = m_component;
    // Targets are copied before the calls, so a listener may add or remove listeners; one removed
    // during an event still gets that event.
    std::vector<Listener> targets;
    for (const Entry& entry : m_listeners)
      if (entry.type == e.type) targets.push_back(entry.listener);
    for (Listener& l : targets) {
      l(e.type, e);
      if (!*alive) return;  // a listener destroyed the armature
    }
  }
}

}  // namespace engine
