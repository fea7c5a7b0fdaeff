#include "engine/noise/Noise.h"

#include <cmath>

#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>

namespace engine::Mathf {

namespace {

float ToUnit(float n) {
  n = n * 0.5f + 0.5f;
  return n < 0.0f ? 0.0f : (n > 1.0f ? 1.0f : n);
}

// The grid below repeats stb_perlin_noise3's arithmetic at z = 0 step for step (its z weight
// is 0 there, so the z = 1 corners drop out), which keeps every value bit for bit equal to
// PerlinNoise; the tests compare the two.
float Ease(float a) { return ((a * 6 - 15) * a + 10) * a * a * a; }

float Grad(int r, float x, float y) { return stb__perlin_grad(stb__perlin_randtab_grad_idx[r], x, y, 0.0f); }

}  // namespace

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  // stb_perlin answers about -1..1; the game expects values around 0..1.
  return ToUnit(stb_perlin_noise3(x, y, 0.0f, 0, 0, 0));
}

void PerlinGrid::SetColumns(const float* xs, size_t count) {
  m_columns.resize(count);
  for (size_t i = 0; i < count; ++i) {
    Column& c = m_columns[i];
    float x = xs[i];
    c.finite = std::isfinite(x);
    if (!c.finite) continue;
    const int px = stb__perlin_fastfloor(x);
    x -= static_cast<float>(px);
    c.x = x;
    c.u = Ease(x);
    c.r0 = stb__perlin_randtab[px & 255];
    c.r1 = stb__perlin_randtab[(px + 1) & 255];
  }
}

void PerlinGrid::SetRow(float y) {
  m_rowFinite = std::isfinite(y);
  if (!m_rowFinite) return;
  const int py = stb__perlin_fastfloor(y);
  m_y0 = py & 255;
  m_y1 = (py + 1) & 255;
  y -= static_cast<float>(py);
  m_y = y;
  m_v = Ease(y);
}

namespace {

struct GridRow {
  float y, v;
  int y0, y1;
};

inline float GridAt(const PerlinGrid::Column& c, const GridRow& row) {
  const int r00 = stb__perlin_randtab[c.r0 + row.y0], r01 = stb__perlin_randtab[c.r0 + row.y1];
  const int r10 = stb__perlin_randtab[c.r1 + row.y0], r11 = stb__perlin_randtab[c.r1 + row.y1];
  const float n000 = Grad(r00, c.x, row.y), n010 = Grad(r01, c.x, row.y - 1);
  const float n100 = Grad(r10, c.x - 1, row.y), n110 = Grad(r11, c.x - 1, row.y - 1);
  const float n0 = stb__perlin_lerp(n000, n010, row.v);
  const float n1 = stb__perlin_lerp(n100, n110, row.v);
  return ToUnit(stb__perlin_lerp(n0, n1, c.u));
}

}  // namespace

float PerlinGrid::At(size_t column) const {
  const Column& c = m_columns[column];
  if (!c.finite || !m_rowFinite) return 0.5f;
  return GridAt(c, GridRow{m_y, m_v, m_y0, m_y1});
}

void PerlinGrid::Row(size_t first, size_t count, float* out) const {
  const GridRow row{m_y, m_v, m_y0, m_y1};
  for (size_t i = 0; i < count; ++i) {
    const Column& c = m_columns[first + i];
    out[i] = c.finite && m_rowFinite ? GridAt(c, row) : 0.5f;
  }
}

}  // namespace engine::Mathf
