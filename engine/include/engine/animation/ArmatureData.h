#pragma once
// The data of one armature, read from a JSON file of our own format:
//
// {
//   "name": "disco_ball", "frameRate": 24, "defaultAnimation": "hd",
//   "slots": [ { "name": "ball", "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1,
//                "alpha": 1, "displayIndex": 0, "displays": ["Atlas/MusicRoom/ball", "Atlas/MusicRoom/ball_on"] } ],
//   "animations": [ { "name": "hd", "duration": 1.0, "playTimes": 0,
//                     "slots": { "ball": [ { "time": 0, "rotation": 0 },
//                                          { "time": 1.0, "rotation": 360, "displayIndex": 1, "tween": "step" } ] } } ]
// }
//
// Slots are drawn in list order (later on top). Positions are in world units relative to the
// armature's object, rotations in degrees. Keyframe times are seconds; a keyframe sets only the
// properties it names, the others follow the previous keyframe (or the slot's set-up pose).
// "tween" says how the values move from this keyframe to the next: "linear" (default) or
// "step". A display index of -1 hides the slot. "playTimes": 0 loops for ever, n plays n times.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

struct SlotPose {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, alpha = 1;
  int displayIndex = 0;
};

struct SlotData {
  std::string name;
  SlotPose setup;
  std::vector<std::string> displays;  // sprite resource paths, one per display
};

struct SlotKeyframe {
  float time = 0;
  std::optional<float> x, y, rotation, scaleX, scaleY, alpha;
  std::optional<int> displayIndex;
  bool step = false;
};

struct SlotTimeline {
  int slot = 0;  // index into ArmatureData::slots
  std::vector<SlotKeyframe> frames;  // sorted by time
};

struct AnimationData {
  std::string name;
  float duration = 0;  // seconds of one play
  int playTimes = 1;   // 0: endless
  std::vector<SlotTimeline> timelines;
};

// Loaded data is shared by every armature made from it and never changes.
class ArmatureData : public Object {
 public:
  // Parses the text; on bad data returns null and, when given, fills `error` with the reason.
  static std::shared_ptr<ArmatureData> Parse(std::string_view json, std::string* error = nullptr);
  static std::shared_ptr<ArmatureData> LoadFromFile(const std::string& file);

  float frameRate() const { return m_frameRate; }
  const std::string& defaultAnimation() const { return m_defaultAnimation; }
  const std::vector<SlotData>& slots() const { return m_slots; }
  const std::vector<AnimationData>& animations() const { return m_animations; }

  const AnimationData* FindAnimation(std::string_view name) const;
  int FindSlot(std::string_view name) const;  // -1 when absent

  // The pose of every slot at `time` seconds into `animation` (one play; the caller wraps).
  void Sample(const AnimationData& animation, float time, std::vector<SlotPose>& poses) const;

 private:
  float m_frameRate = 24;
  std::string m_defaultAnimation;
  std::vector<SlotData> m_slots;
  std::vector<AnimationData> m_animations;
};

}  // namespace engine
