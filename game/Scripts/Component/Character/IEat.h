#pragma once
// Eating and drinking, offered by characters and animals.
#include "engine/math/Math.h"

namespace Rindle::Component {

class FoodComponent;
class CupComponent;

class IEat {
 public:
  virtual ~IEat() = default;
  virtual bool Eat(FoodComponent* food) = 0;
  virtual bool Drink(CupComponent* cup) = 0;
  virtual engine::Vector3 GetMouth() = 0;
};

}  // namespace Rindle::Component
