#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/noise/Noise.h"

using namespace engine;

TEST(PerlinNoise, RangeSmoothnessAndDeterminism) {
  float lo = 1, hi = 0;
  double sum = 0;
  int n = 0;
  for (float y = -20; y < 20; y += 0.37f)
    for (float x = -20; x < 20; x += 0.41f) {
      float v = Mathf::PerlinNoise(x, y);
      ASSERT_GE(v, 0.0f);
      ASSERT_LE(v, 1.0f);
      EXPECT_EQ(v, Mathf::PerlinNoise(x, y));
      // Continuous: a tiny step moves the value a tiny amount.
      EXPECT_NEAR(v, Mathf::PerlinNoise(x + 1e-3f, y), 0.01f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      sum += v;
      ++n;
    }
  EXPECT_NEAR(sum / n, 0.5, 0.05);
  EXPECT_LT(lo, 0.3f);  // it does vary
  EXPECT_GT(hi, 0.7f);
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3, 7), 0.5f);  // lattice points
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(NAN, 1), 0.5f);
  EXPECT_NEAR(Mathf::PerlinNoise(1.3f, 2.6f), Mathf::PerlinNoise(1.3f + 256, 2.6f), 1e-4);
}

// The spray painter relies on the grid giving the very values of single calls: its pictures must
// not change with the faster path.
TEST(PerlinNoise, GridGivesExactlyTheValuesOfSingleCalls) {
  std::vector<float> xs;
  for (float x = -300; x < 300; x += 7.7f) xs.push_back(x);
  for (float x : {0.0f, -0.0f, 1.0f, -1.0f, 255.5f, 256.0f, 1e-7f, -1e-7f, 4.0e6f, -4.0e6f, INFINITY, NAN})
    xs.push_back(x);
  // The painter's own inputs: (offset + pixel) * 0.7 for offsets 0..1000.
  for (int px = 0; px < 64; ++px) xs.push_back((913.0f + static_cast<float>(px)) * 0.7f);
  Mathf::PerlinGrid grid;
  grid.SetColumns(xs.data(), xs.size());
  ASSERT_EQ(grid.columns(), xs.size());
  std::vector<float> ys(xs);
  ys.push_back(-NAN);
  for (float y : ys) {
    grid.SetRow(y);
    for (size_t i = 0; i < xs.size(); ++i) ASSERT_EQ(grid.At(i), Mathf::PerlinNoise(xs[i], y)) << xs[i] << ", " << y;
  }
}
