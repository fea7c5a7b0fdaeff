// One frame of the loop with 2,000 idle behaviours (the target is 0.25 ms per frame in a
// release build).
#include <benchmark/benchmark.h>

#include "engine/core/Core.h"

namespace {

class Idle : public engine::Behaviour {};

class Counting : public engine::Behaviour {
 public:
  int ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

void BM_FrameWithIdleBehaviours(benchmark::State& state) {
  engine::Application::ResetWorld();
  const int count = static_cast<int>(state.range(0));
  engine::GameObject* root = engine::GameObject::Create("Root");
  for (int i = 0; i < count; ++i) {
    auto* go = engine::GameObject::Create("Idle" + std::to_string(i), i % 10 == 0 ? nullptr : root->transform());
    if (i % 2 == 0) {
      go->AddComponent<Idle>();
    } else {
      go->AddComponent<Counting>();
    }
  }
  engine::FrameLoop::RunFrame();  // every Start done
  for (auto _ : state) engine::FrameLoop::RunFrame();
  state.SetLabel("2000 behaviours; target <= 250 us per frame (release)");
  engine::Application::ResetWorld();
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
