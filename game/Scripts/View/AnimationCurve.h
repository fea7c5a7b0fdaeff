#pragma once
// A curve of keys (time, value), evaluated by straight lines between neighbouring keys and held
// flat before the first and after the last key. The room camera's resistance and the background
// groups' rates are straight lines, so nothing finer is needed.
#include <cstddef>
#include <utility>
#include <vector>

namespace Rindle::View {

class AnimationCurve {
 public:
  struct Keyframe {
    float time = 0;
    float value = 0;
  };

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys) : keys(std::move(keys)) {}
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart}, {timeEnd, valueEnd}});
  }

  // 0 for a curve without keys. Keys are expected in increasing time.
  float Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (!(time > keys.front().time)) return keys.front().value;  // NaN reads as the first key
    if (time >= keys.back().time) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
      const Keyframe& a = keys[i - 1];
      const Keyframe& b = keys[i];
      if (time <= b.time) {
        float span = b.time - a.time;
        if (span <= 0) return b.value;
        return a.value + (b.value - a.value) * (time - a.time) / span;
      }
    }
    return keys.back().value;
  }

  std::vector<Keyframe> keys;
};

}  // namespace Rindle::View
