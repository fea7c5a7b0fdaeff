#pragma once
// The skeletal-animation runtime: an armature instance (slots with their current pose and
// display), its animation player, and its event dispatch. ArmatureComponent puts one on a
// scene object and advances it once per frame; the classes here know nothing of the scene, so
// they can be driven directly.
//
// Play counts follow the runtime the content was made for: -1 uses the count stored with the
// animation, 0 loops for ever, n plays n times. Each finished loop raises "loopComplete"; the
// end of the last loop raises "loopComplete" and then "complete". Events are collected while
// the armature advances and dispatched after the new pose is in place, so a listener may play
// another animation (which then starts advancing on the next frame).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/ArmatureData.h"

namespace engine {

class Armature;
class ArmatureComponent;

// A snapshot of the animation an event is about (events outlive no state).
struct AnimationState {
  std::string name;
  int playTimes = 1;         // resolved: 0 endless
  int currentPlayTimes = 0;  // loops finished
  float currentTime = 0;     // seconds into the current loop
  float totalTime = 0;       // seconds of one loop
  bool isPlaying = false;
  bool isCompleted = false;
};

struct EventObject {
  static constexpr const char* START = "start";
  static constexpr const char* LOOP_COMPLETE = "loopComplete";
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* FADE_IN = "fadeIn";
  static constexpr const char* FADE_IN_COMPLETE = "fadeInComplete";

  std::string type;
  AnimationState animationState;
  Armature* armature = nullptr;
  ArmatureComponent* component = nullptr;  // null for an armature outside the scene
};

class Animation {
 public:
  // Plays `name` from its start. An empty name resumes a stopped animation, or plays the last
  // or default animation. Unknown names log a warning, change nothing and return false.
  bool Play(std::string_view name = {}, int playTimes = -1);
  // As Play, blending from the current pose to the new animation over `fadeInTime` seconds
  // (a negative time uses 0.3 s).
  bool FadeIn(std::string_view name, float fadeInTime = -1, int playTimes = -1);
  bool GotoAndPlayByTime(std::string_view name, float time = 0, int playTimes = -1);
  bool GotoAndPlayByFrame(std::string_view name, unsigned frame = 0, int playTimes = -1);
  bool GotoAndPlayByProgress(std::string_view name, float progress = 0, int playTimes = -1);
  // Shows the pose at that point and holds it; raises no events.
  bool GotoAndStopByTime(std::string_view name, float time = 0);
  bool GotoAndStopByFrame(std::string_view name, unsigned frame = 0);
  bool GotoAndStopByProgress(std::string_view name, float progress = 0);
  // Holds the current pose. An empty name stops whatever plays; another name only that one.
  void Stop(std::string_view name = {});
  // Back to the set-up pose, nothing playing.
  void Reset();

  bool isPlaying() const;
  bool isCompleted() const;
  bool HasAnimation(std::string_view name) const;
  const std::string& lastAnimationName() const { return m_state.name; }
  // The state of the last animation played (meaningful when lastAnimationName is not empty).
  const AnimationState& lastAnimationState() const { return m_state; }
  std::vector<std::string> animationNames() const;
  float timeScale() const { return m_timeScale; }
  void SetTimeScale(float scale) { m_timeScale = scale; }

 private:
  friend class Armature;
  explicit Animation(Armature& owner) : m_owner(owner) {}
  bool Start(std::string_view name, float time, int playTimes, bool playing, float fade);
  void Advance(float dt, std::vector<EventObject>& events);

  Armature& m_owner;
  const AnimationData* m_data = nullptr;
  AnimationState m_state;
  double m_elapsed = 0;  // seconds since the start of the first loop
  bool m_started = false;  // the start event has been raised
  float m_fadeTime = 0, m_fadeElapsed = 0;
  bool m_fading = false;
  bool m_pendingFadeEvent = false;
  std::vector<SlotPose> m_fadeFrom;
  float m_timeScale = 1;
};

class Slot {
 public:
  const std::string& name() const { return m_data->name; }
  // -1 hides the slot; an index past the displays shows nothing as well.
  int displayIndex() const { return m_pose.displayIndex; }
  void SetDisplayIndex(int index);
  const SlotPose& pose() const { return m_pose; }
  // The sprite path shown now, empty when none.
  std::string currentDisplay() const;
  const std::vector<std::string>& displays() const { return m_data->displays; }

 private:
  friend class Armature;
  friend class Animation;
  const SlotData* m_data = nullptr;
  SlotPose m_pose;
  bool m_displayOverridden = false;  // set by hand; animations without display keys keep it
};

class Armature {
 public:
  using Listener = std::function<void(const std::string& type, const EventObject& event)>;

  explicit Armature(std::shared_ptr<const ArmatureData> data);
  ~Armature();
  Armature(const Armature&) = delete;
  Armature& operator=(const Armature&) = delete;

  const std::string& name() const;
  const ArmatureData& data() const { return *m_data; }
  Animation& animation() { return m_animation; }
  const Animation& animation() const { return m_animation; }

  bool flipX() const { return m_flipX; }
  void SetFlipX(bool flip) { m_flipX = flip; }
  bool flipY() const { return m_flipY; }
  void SetFlipY(bool flip) { m_flipY = flip; }

  Slot* GetSlot(std::string_view name);
  const std::vector<Slot>& slots() const { return m_slots; }

  // Listeners by event type; the id removes one. Adding or removing during a dispatch takes
  // effect from the next event.
  int AddEventListener(const std::string& type, Listener listener);
  void RemoveEventListener(const std::string& type, int id);
  void RemoveAllEventListeners();
  // Moves every listener of `other` here (an armature rebuilt from new data keeps its ears).
  void TakeEventListeners(Armature& other);
  bool HasEventListener(const std::string& type) const;

  // Moves the animation on by `dt` seconds (times the animation's time scale), updates the
  // slots, then dispatches the events of this step.
  void AdvanceTime(float dt);

  void SetComponent(ArmatureComponent* component) { m_component = component; }

 private:
  friend class Animation;
  void ApplyPose(const std::vector<SlotPose>& poses, bool withDisplays);
  void Dispatch(std::vector<EventObject>& events);

  std::shared_ptr<const ArmatureData> m_data;
  std::vector<Slot> m_slots;
  Animation m_animation;
  bool m_flipX = false, m_flipY = false;
  struct Entry {
    int id;
    std::string type;
    Listener listener;
  };
  std::vector<Entry> m_listeners;
  int m_nextListener = 1;
  ArmatureComponent* m_component = nullptr;
  std::vector<SlotPose> m_scratch;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace engine
