#include "engine/noise/Noise.h"

#include <cmath>

#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>

namespace engine::Mathf {

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  // stb_perlin answers about -1..1; the game expects values around 0..1.
  float n = stb_perlin_noise3(x, y, 0.0f, 0, 0, 0) * 0.5f + 0.5f;
  return n < 0.0f ? 0.0f : (n > 1.0f ? 1.0f : n);
}

}  // namespace engine::Mathf
