// Container tests cast short 2D rays for every dropped (and, at save time, every loose)
// object; each query first syncs the colliders with their transforms.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Physics2D.h"

using namespace engine;

static void BM_Raycast2DAmong300Colliders(benchmark::State& state) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> x(-20, 20), y(-5, 5), s(0.5f, 3);
  Physics2D::SetAutoSimulation(false);
  GameObject* room = GameObject::Create("Room");
  for (int i = 0; i < 300; ++i) {
    GameObject* go = GameObject::Create("C", room->transform());
    go->transform()->SetPosition({x(rng), y(rng), 0});
    go->AddComponent<BoxCollider2D>()->SetSize({s(rng), s(rng)});
  }
  Physics2D::SyncTransforms();
  std::vector<Vector2> origins;
  for (int i = 0; i < 100; ++i) origins.push_back({x(rng), y(rng)});
  size_t hits = 0;
  for (auto _ : state) {
    for (Vector2 o : origins) hits += static_cast<bool>(Physics2D::Raycast(o, {0, -1}, 100));
  }
  state.counters["queries_per_s"] = benchmark::Counter(100.0 * state.iterations(), benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(hits);
  Application::ResetWorld();
  Physics2D::SetAutoSimulation(true);
}
BENCHMARK(BM_Raycast2DAmong300Colliders)->Unit(benchmark::kMicrosecond);
