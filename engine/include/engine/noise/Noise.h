#pragma once
// Smooth 2D gradient noise for procedural effects (spray edges and the like).
namespace engine {

namespace Mathf {
// Perlin noise at (x, y), in 0..1: 0.5 on every integer lattice point, varying smoothly
// in between with a period of 256 in each axis. Deterministic for given inputs.
// Non-finite input gives 0.5.
float PerlinNoise(float x, float y);
}  // namespace Mathf

}  // namespace engine
