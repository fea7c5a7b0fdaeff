#pragma once
// Where an outfit's five part pictures sit on a character.
#include <string>

#include "engine/math/Math.h"

namespace Rindle::Model {

class ClothesInfo {
 public:
  std::string name;
  engine::Vector3 leftHand;
  engine::Vector3 rightHand;
  engine::Vector3 leftLeg;
  engine::Vector3 rightLeg;
  engine::Vector3 body;
};

}  // namespace Rindle::Model
