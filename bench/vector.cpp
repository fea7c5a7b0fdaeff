// Colour-by-number pieces arrive one by one while the loading panel shows; each is parsed
// and triangulated on arrival.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/vector/VectorPicture.h"

using namespace engine;

static std::string WavyPiece(int points) {
  // A concave, wavy outline with a round hole: many reflex corners, like a traced region.
  std::string d = "M";
  for (int i = 0; i < points; ++i) {
    double a = 2 * M_PI * i / points, r = 400 + 40 * std::sin(a * 37);
    d += std::to_string(500 + r * std::cos(a)) + "," + std::to_string(500 + r * std::sin(a)) + " ";
  }
  d += "Z M500,400 A100,100 0 1 0 500,600 A100,100 0 1 0 500,400 Z";
  return "<svg viewBox='0 0 1000 1000'><path fill-rule='evenodd' fill='#c0ffee' d='" + d + "'/></svg>";
}

static void BM_ParseAndTriangulatePiece(benchmark::State& state) {
  std::string svg = WavyPiece(static_cast<int>(state.range(0)));
  size_t tris = 0;
  for (auto _ : state) {
    auto pic = ParseSvg(svg, "bench");
    tris = pic->shapes[0].triangleCount();
    benchmark::DoNotOptimize(pic);
  }
  state.counters["triangles"] = static_cast<double>(tris);
}
BENCHMARK(BM_ParseAndTriangulatePiece)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

static void BM_CompoundPathOfManyRings(benchmark::State& state) {
  // One path holding many separate outlines (an outline drawing exported as one shape).
  std::string d;
  int rings = static_cast<int>(state.range(0));
  for (int i = 0; i < rings; ++i) {
    double cx = 20 + (i % 20) * 48, cy = 20 + (i / 20) * 48;
    d += "M" + std::to_string(cx - 15) + "," + std::to_string(cy) + " a15,15 0 1 0 30,0 a15,15 0 1 0 -30,0z ";
    d += "M" + std::to_string(cx - 8) + "," + std::to_string(cy) + " a8,8 0 1 1 16,0 a8,8 0 1 1 -16,0z ";
  }
  std::string svg = "<svg viewBox='0 0 1000 1000'><path d='" + d + "'/></svg>";
  for (auto _ : state) benchmark::DoNotOptimize(ParseSvg(svg, "bench"));
}
BENCHMARK(BM_CompoundPathOfManyRings)->Arg(300)->Unit(benchmark::kMillisecond);
