#pragma once
// The game's random source. One generator for the whole run, seeded from --seed when given
// (a run is then repeatable) and from the operating system otherwise. Safe from any thread;
// a repeatable run still needs its draws made in a fixed order, i.e. on the main thread.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  static uint32_t seed();
  // Uniform in [0, 1], both ends included.
  static float value();
  // Uniform in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  static uint32_t NextUInt();
};

}  // namespace engine
