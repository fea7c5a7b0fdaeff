#pragma once
// Smooth 2D gradient noise for procedural effects (spray edges and the like).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

namespace Mathf {
// Perlin noise at (x, y), in 0..1: 0.5 on every integer lattice point, varying smoothly
// in between with a period of 256 in each axis. Deterministic for given inputs.
// Non-finite input gives 0.5.
float PerlinNoise(float x, float y);

// The same noise over a grid of points: At(i) is exactly PerlinNoise(columns[i], row). What
// depends on x alone is worked out once per column and what depends on y once per row, so a
// block of pixels costs a fraction of single calls.
class PerlinGrid {
 public:
  void SetColumns(const float* xs, size_t count);
  void SetRow(float y);
  float At(size_t column) const;
  // out[i] = At(first + i) for i < count.
  void Row(size_t first, size_t count, float* out) const;
  size_t columns() const { return m_columns.size(); }

  // What a column keeps: its fraction, eased weight and lattice hashes.
  struct Column {
    float x = 0, u = 0;
    uint8_t r0 = 0, r1 = 0;
    bool finite = true;
  };

 private:
  std::vector<Column> m_columns;
  float m_y = 0, m_v = 0;
  int m_y0 = 0, m_y1 = 0;
  bool m_rowFinite = true;
};
}  // namespace Mathf

}  // namespace engine
