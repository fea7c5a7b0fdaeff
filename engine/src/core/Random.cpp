/*
 * Draws random numbers from one process-wide Mersenne Twister, so integer, float and circle draws
 * advance the same sequence, and reseeding it makes a series of calls repeatable.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace engine {
namespace {

std::mt19937_64& Engine() {
  static std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

}  // namespace

void Random::InitState(std::uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty or reversed range gives back its lower argument and uses up no draw.
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
  return minInclusive + (maxInclusive - minInclusive) * value();
}

float Random::value() {
  // 24 bits of randomness over [0, 1] inclusive, like a float draw of the engine it mirrors.
  return static_cast<float>(Engine()() >> 40) / static_cast<float>((1u << 24) - 1);
}

Vector2 Random::insideUnitCircle() {
  float angle = Range(0.0f, 2.0f * Mathf::PI);
  // The square root spreads points evenly over the area: a draw of 0.25 gives radius 0.5.
  float radius = std::sqrt(value());
  return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace engine
