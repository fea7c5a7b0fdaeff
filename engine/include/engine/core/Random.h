#pragma once
// The engine's shared random generator (Unity-shaped). Seeded from --seed when given, else from
// the machine's entropy at start-up; tests call InitState for repeatable draws.
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  // [minInclusive, maxExclusive); returns min when max <= min.
  static int Range(int minInclusive, int maxExclusive);
  // [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // [0, 1].
  static float value();
  static Vector2 insideUnitCircle();
};

}  // namespace engine
