/*
 * Turns armature JSON into checked slot and animation data, and computes the pose of the slots at
 * a given time. Parse reads slots first and animations second, because keyframes name their slots
 * and are stored by index. Sample starts from the set-up pose and lets the keyed properties
 * replace it, with one Track call for each blended property. Lookup and sampling leave the data
 * unchanged, so several armatures can share it.
 */
#include "engine/animation/ArmatureData.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log/Log.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// A value of the wrong type counts as missing and gives the fallback, without an error.
float Number(const Json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}
// An empty result means the keyframe does not key this property, which differs from keying it to
// 0.
std::optional<float> OptNumber(const Json& j, const char* key) {
  auto it = j.find(key);
  if (it != j.end() && it->is_number()) return it->get<float>();
  return std::nullopt;
}

// Value of one property at `time`: the keyframes that name it, linear between them unless the
// earlier one steps; before the first and after the last the nearest keyframe holds.
template <typename Get>
std::optional<float> Track(const std::vector<SlotKeyframe>& frames, float time, Get get) {
  const SlotKeyframe* before = nullptr;
  const SlotKeyframe* after = nullptr;
  // Frames must be sorted by time, since the search ends at the first later one. A frame that
  // lacks the property is passed over: with x keyed 0 at 0 s and 10 at 2 s, and only rotation at 1
  // s, x at 1 s is 5.
  for (const SlotKeyframe& f : frames) {
    if (!get(f)) continue;
    if (f.time <= time) {
      before = &f;
    } else {
      after = &f;
      break;
    }
  }
  if (!before && !after) return std::nullopt;
  if (!before) return *get(*after);
  if (!after || before->step) return *get(*before);
  float span = after->time - before->time;
  float t = span > 0 ? (time - before->time) / span : 1.0f;
  return *get(*before) + (*get(*after) - *get(*before)) * t;
}

}  // namespace

std::shared_ptr<ArmatureData> ArmatureData::Parse(std::string_view text, std::string* error) {
  // One failure path: the reason goes to the caller if it asked for one, and the half-built data
  // is dropped.
  auto fail = [&](std::string why) -> std::shared_ptr<ArmatureData> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  auto data = std::make_shared<ArmatureData>();
  data->SetName(j.value("name", std::string()));
  data->m_frameRate = Number(j, "frameRate", 24.0f);
  // Frame numbers are later divided by this rate, so zero must not get through.
  if (!(data->m_frameRate > 0)) return fail("frameRate must be positive");
  data->m_defaultAnimation = j.value("defaultAnimation", std::string());

  const Json& slots = j.contains("slots") ? j["slots"] : Json::array();
  if (!slots.is_array()) return fail("\"slots\" must be an array");
  for (const Json& s : slots) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return fail("a slot without a name");
    SlotData slot;
    slot.name = s["name"].get<std::string>();
    // Names must be unique because FindSlot returns the first match, and a second slot could not
    // be reached by name.
    if (data->FindSlot(slot.name) >= 0) return fail("slot \"" + slot.name + "\" appears twice");
    slot.setup.x = Number(s, "x", 0);
    slot.setup.y = Number(s, "y", 0);
    slot.setup.rotation = Number(s, "rotation", 0);
    slot.setup.scaleX = Number(s, "scaleX", 1);
    slot.setup.scaleY = Number(s, "scaleY", 1);
    slot.setup.alpha = Number(s, "alpha", 1);
    slot.setup.displayIndex = static_cast<int>(Number(s, "displayIndex", 0));
    if (s.contains("displays")) {
      if (!s["displays"].is_array()) return fail("\"displays\" of slot \"" + slot.name + "\" must be an array");
      // An entry that is not a string becomes an empty one, which keeps the indices of the
      // displays after it.
      for (const Json& d : s["displays"]) slot.displays.push_back(d.is_string() ? d.get<std::string>() : std::string());
    }
    data->m_slots.push_back(std::move(slot));
  }

  const Json& animations = j.contains("animations") ? j["animations"] : Json::array();
  if (!animations.is_array()) return fail("\"animations\" must be an array");
  for (const Json& a : animations) {
    if (!a.is_object() || !a.contains("name") || !a["name"].is_string()) return fail("an animation without a name");
    AnimationData anim;
    anim.name = a["name"].get<std::string>();
    if (data->FindAnimation(anim.name)) return fail("animation \"" + anim.name + "\" appears twice");
    anim.duration = Number(a, "duration", 0);
    anim.playTimes = static_cast<int>(Number(a, "playTimes", 1));
    // A duration of 0 is a single pose and a play count of 0 is endless. A negative count is
    // refused, as Animation::Start takes it to mean the count stored here.
    if (!(anim.duration >= 0) || !std::isfinite(anim.duration) || anim.playTimes < 0)
      return fail("animation \"" + anim.name + "\" has a bad duration or play count");
    if (a.contains("slots")) {
      if (!a["slots"].is_object()) return fail("\"slots\" of animation \"" + anim.name + "\" must be an object");
      for (const auto& [slotName, frames] : a["slots"].items()) {
        int slot = data->FindSlot(slotName);
        if (slot < 0) return fail("animation \"" + anim.name + "\" names an unknown slot \"" + slotName + "\"");
        if (!frames.is_array()) return fail("keyframes of \"" + slotName + "\" must be an array");
        SlotTimeline timeline;
        timeline.slot = slot;
        for (const Json& f : frames) {
          if (!f.is_object()) return fail("a keyframe must be an object");
          SlotKeyframe k;
          k.time = Number(f, "time", 0);
          k.x = OptNumber(f, "x");
          k.y = OptNumber(f, "y");
          k.rotation = OptNumber(f, "rotation");
          k.scaleX = OptNumber(f, "scaleX");
          k.scaleY = OptNumber(f, "scaleY");
          k.alpha = OptNumber(f, "alpha");
          if (auto d = OptNumber(f, "displayIndex")) k.displayIndex = static_cast<int>(*d);
          k.step = f.value("tween", std::string("linear")) == "step";
          timeline.frames.push_back(k);
        }
        // Track and Sample need time order. The stable sort keeps frames of equal time in file
        // order, so the later one in the file wins.
        std::stable_sort(timeline.frames.begin(), timeline.frames.end(),
                         [](const SlotKeyframe& l, const SlotKeyframe& r) { return l.time < r.time; });
        anim.timelines.push_back(std::move(timeline));
      }
    }
    data->m_animations.push_back(std::move(anim));
  }
  // This can be checked only now that the animations are read. An empty default is allowed; Play
  // then uses the first animation.
  if (!data->m_defaultAnimation.empty() && !data->FindAnimation(data->m_defaultAnimation))
    return fail("the default animation \"" + data->m_defaultAnimation + "\" does not exist");
  return data;
}

std::shared_ptr<ArmatureData> ArmatureData::LoadFromFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Warning("Armature: cannot open " + file);
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto data = Parse(text.str(), &error);
  if (!data) Log::Warning("Armature: " + file + ": " + error);
  return data;
}

const AnimationData* ArmatureData::FindAnimation(std::string_view name) const {
  for (const AnimationData& a : m_animations)
    if (a.name == name) return &a;
  return nullptr;
}

int ArmatureData::FindSlot(std::string_view name) const {
  for (std::size_t i = 0; i < m_slots.size(); ++i)
    if (m_slots[i].name == name) return static_cast<int>(i);
  return -1;
}

void ArmatureData::Sample(const AnimationData& animation, float time, std::vector<SlotPose>& poses) const {
  // The caller's vector is resized and overwritten, so it can be reused between calls. Properties
  // without keys keep the set-up value.
  poses.resize(m_slots.size());
  for (std::size_t i = 0; i < m_slots.size(); ++i) poses[i] = m_slots[i].setup;
  for (const SlotTimeline& t : animation.timelines) {
    SlotPose& p = poses[static_cast<std::size_t>(t.slot)];
    if (auto v = Track(t.frames, time, [](const SlotKeyframe& f) { return f.x; })) p.x = *v;
    if (auto v = Track(t.frames, time, [](const SlotKeyframe& f) { return f.y; })) p.y = *v;
    if (auto v = Track(t.frames, time, [](const SlotKeyframe& f) { return f.rotation; })) p.rotation = *v;
    if (auto v = Track(t.frames, time, [](const SlotKeyframe& f) { return f.scaleX; })) p.scaleX = *v;
    if (auto v = Track(t.frames, time, [](const SlotKeyframe& f) { return f.scaleY; })) p.scaleY = *v;
    if (auto v = Track(t.frames, time, [](const SlotKeyframe& f) { return f.alpha; })) p.alpha = *v;
    // Display changes never blend: the last keyframe at or before the time holds.
    const SlotKeyframe* shown = nullptr;
    for (const SlotKeyframe& f : t.frames) {
      if (!f.displayIndex) continue;
      // Before the first display key that first key already applies. With index 1 keyed at 0.5 s
      // and index 2 at 1 s, time 0.2 gives 1, 0.7 gives 1 and 1.0 gives 2.
      if (f.time <= time || !shown) shown = &f;
      if (f.time > time) break;
    }
    if (shown) p.displayIndex = *shown->displayIndex;
  }
}

}  // namespace engine
