// Touch picking cost: one RaycastAll per touch-down against a room's box colliders.
#include <benchmark/benchmark.h>

#include <random>

#include "ColliderRoom.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

using namespace engine;

static void BM_RaycastAll500Boxes10Rays(benchmark::State& state) {
  std::mt19937 rng(7);
  // The fixed seed gives the same room and rays on every run; the 2D boxes are left out because
  // only 3D rays are cast.
  bench::BuildColliderRoom(rng, 500, false);
  auto x = bench::ViewX(), y = bench::ViewY();
  std::vector<Ray> rays;
  // Starting at z = -10 and pointing along +z, each ray begins in front of the objects, whose
  // centres lie between z = -2 and 2.
  for (int i = 0; i < 10; ++i) rays.emplace_back(Vector3{x(rng), y(rng), -10}, Vector3{0, 0, 1});
  size_t hits = 0;
  for (auto _ : state) {
    for (const Ray& r : rays) {
      auto all = Physics::RaycastAll(r);
      hits += all.size();
      benchmark::DoNotOptimize(all.data());
    }
  }
  // `hits` sums over all iterations, so the divisor is rays times iterations; 10.0 must match the
  // ray count above.
  state.counters["hits_per_ray"] = benchmark::Counter(static_cast<double>(hits) / (10.0 * state.iterations()));
  state.counters["rays_per_s"] = benchmark::Counter(10.0 * state.iterations(), benchmark::Counter::kIsRate);
  Application::ResetWorld();
}
BENCHMARK(BM_RaycastAll500Boxes10Rays)->Unit(benchmark::kMicrosecond);
