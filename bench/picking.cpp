// Touch picking cost: one RaycastAll per touch-down against a room's box colliders.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

using namespace engine;

static void BM_RaycastAll500Boxes10Rays(benchmark::State& state) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-9.6f, 9.6f), y(-5.4f, 5.4f), z(-2, 2), s(0.3f, 3);
  GameObject* room = GameObject::Create("Room");
  for (int i = 0; i < 500; ++i) {
    // Objects nest a little, as room objects sit in containers.
    Transform* parent = (i % 5 == 0 || i < 5) ? room->transform() : room->transform()->GetChild(i % 5);
    GameObject* go = GameObject::Create("Obj", parent);
    go->transform()->SetPosition({x(rng), y(rng), z(rng)});
    go->transform()->SetLocalEulerAngles({0, 0, i % 7 == 0 ? 30.0f : 0.0f});
    go->AddComponent<BoxCollider>()->SetSize({s(rng), s(rng), 0.2f});
  }
  std::vector<Ray> rays;
  for (int i = 0; i < 10; ++i) rays.emplace_back(Vector3{x(rng), y(rng), -10}, Vector3{0, 0, 1});
  size_t hits = 0;
  for (auto _ : state) {
    for (const Ray& r : rays) {
      auto all = Physics::RaycastAll(r);
      hits += all.size();
      benchmark::DoNotOptimize(all.data());
    }
  }
  state.counters["hits_per_ray"] = benchmark::Counter(static_cast<double>(hits) / (10.0 * state.iterations()));
  state.counters["rays_per_s"] = benchmark::Counter(10.0 * state.iterations(), benchmark::Counter::kIsRate);
  Application::ResetWorld();
}
BENCHMARK(BM_RaycastAll500Boxes10Rays)->Unit(benchmark::kMicrosecond);
