#include "engine/platform/Random.h"

#include <mutex>
#include <random>

namespace engine {
namespace {

struct RandomState {
  std::mutex mutex;
  uint32_t seed;
  std::mt19937 engine;
  RandomState() : seed(std::random_device{}()), engine(seed) {}
};

RandomState& State() {
  static RandomState s;
  return s;
}

}  // namespace

void Random::InitState(uint32_t seed) {
  std::lock_guard lock(State().mutex);
  State().seed = seed;
  State().engine.seed(seed);
}

uint32_t Random::seed() {
  std::lock_guard lock(State().mutex);
  return State().seed;
}

uint32_t Random::NextUInt() {
  std::lock_guard lock(State().mutex);
  return static_cast<uint32_t>(State().engine());
}

// The mappings below are written out rather than taken from <random>'s distributions, whose
// results differ between standard libraries; a seed must give the same run everywhere.
float Random::value() {
  return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely when the span does not divide 2^32.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t x;
  do {
    x = NextUInt();
  } while (x >= limit);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(x % span));
}

}  // namespace engine
