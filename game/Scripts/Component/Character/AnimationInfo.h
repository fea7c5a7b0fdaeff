#pragma once
// Which named animation and posture a character is in; the character record stores the current
// one as "stateName" and "humanState".
#include <cstdint>
#include <string>

#include "Scripts/Model/HumanState.h"

namespace Rindle::Component::Character {

enum class AnimationState : int32_t { None = 0, IsPlaying = 1, IsCompleted = 2 };

class AnimationInfo {
 public:
  std::string animationName = "None";
  Model::HumanState humanState = Model::HumanState::Default;
  AnimationState animationState = AnimationState::None;
  int32_t playTimes = 1;
};

}  // namespace Rindle::Component::Character
