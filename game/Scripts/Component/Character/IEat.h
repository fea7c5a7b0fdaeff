#pragma once
// Eating and drinking, offered by characters and animals.
#include "Scripts/Component/Character/CharacterSeam.h"
#include "engine/math/Math.h"

namespace Rindle::Component {

class IEat {
 public:
  virtual ~IEat() = default;
  virtual bool Eat(Character::Seam::FoodComponent* food) = 0;
  virtual bool Drink(Character::Seam::CupComponent* cup) = 0;
  virtual engine::Vector3 GetMouth() = 0;
};

}  // namespace Rindle::Component
