#pragma once
// Easing curves of the tweening module: t in [0, 1] to eased progress (0 at 0, 1 at 1;
// back and elastic kinds overshoot in between).
#include <functional>
#include <string_view>

namespace engine {

enum class Ease {
  Unset,  // the tween uses DOTween's default ease (OutQuad unless changed)
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

using EaseFunction = std::function<float(float)>;

inline constexpr float kDefaultOvershoot = 1.70158f;

// Ease kinds by their names as authored ("OutQuad", "InOutSine", ...); false for unknown names.
bool ParseEase(std::string_view name, Ease& out);
const char* EaseName(Ease ease);

// `overshootOrAmplitude` is the overshoot of the back kinds and the amplitude of the elastic
// kinds; `period` (elastic only) 0 picks the usual 0.3.
float EaseEvaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);

}  // namespace engine
