// Frame cost outside drawing, release build; target <= 0.25 ms per frame.
//
//  FrameWithIdleBehaviours       2,000 behaviours (half with an every-frame hook), nothing else.
//  FrameWithTenTouchesDown       the same 2,000 behaviours plus 500 room objects with 3D and 2D
//                                box colliders (nested in containers as room objects are), the
//                                input, 2D physics and render phases installed (drawing to the
//                                null device), and ten fingers touching down in the measured
//                                frame; each touch-down is picked as the game picks it: a camera
//                                ray cast against every 3D collider, then a 2D ray down from the
//                                point (as containers look for what is under them).
// The time is that of the frame with the ten touch-downs alone (the frame that lifts them again
// is run between iterations, untimed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "ColliderRoom.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SoftwareDevice.h"
#include "engine/time/TimingModules.h"

using namespace engine;

namespace {

class Idle : public Behaviour {};

class Counting : public Behaviour {
 public:
  int ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

// Picks on every touch that went down this frame, as the game's touch manager does.
class Picker : public Behaviour {
 public:
  size_t hits = 0;

 protected:
  void Update() override {
    Camera* cam = Camera::main();
    if (!cam) return;
    for (int i = 0; i < Input::touchCount(); ++i) {
      Touch t = Input::GetTouch(i);
      if (t.phase != TouchPhase::Began) continue;
      auto all = Physics::RaycastAll(cam->ScreenPointToRay(t.position));
      hits += all.size();
      Vector3 w = cam->ScreenToWorldPoint({t.position.x, t.position.y, 10});
      if (Physics2D::Raycast({w.x, w.y}, {0, -1}).collider) ++hits;
    }
  }
};

void Behaviours(int count) {
  GameObject* root = GameObject::Create("Root");
  for (int i = 0; i < count; ++i) {
    auto* go = GameObject::Create("Idle" + std::to_string(i), i % 10 == 0 ? nullptr : root->transform());
    if (i % 2 == 0)
      go->AddComponent<Idle>();
    else
      go->AddComponent<Counting>();
  }
}

void BM_FrameWithIdleBehaviours(benchmark::State& state) {
  Application::ResetWorld();
  Behaviours(static_cast<int>(state.range(0)));
  FrameLoop::RunFrame();  // every Start done
  for (auto _ : state) FrameLoop::RunFrame();
  state.SetLabel("2000 behaviours; target <= 250 us per frame (release)");
  Application::ResetWorld();
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTenTouchesDown(benchmark::State& state) {
  Application::ResetWorld();
  InputSystem::Reset();
  InstallTimingModules();
  InstallRenderModule();
  Physics2D::InstallFrameHook();
  Graphics::SetDevice(std::make_unique<NullDevice>(1920, 1080));
  Behaviours(2000);
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<Camera>();
  auto* picker = GameObject::Create("Touch")->AddComponent<Picker>();
  std::mt19937 rng(7);
  bench::BuildColliderRoom(rng, 500, true);
  std::vector<Vector2> points;
  for (int i = 0; i < 10; ++i) points.push_back({std::uniform_real_distribution<float>(0, 1920)(rng),
                                                 std::uniform_real_distribution<float>(0, 1080)(rng)});
  FrameLoop::RunFrame();
  FrameLoop::RunFrame();
  for (auto _ : state) {
    for (int f = 0; f < 10; ++f) InputSystem::InjectTouchDown(f, points[f]);
    auto t0 = std::chrono::steady_clock::now();
    FrameLoop::RunFrame();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    for (int f = 0; f < 10; ++f) InputSystem::InjectTouchUp(f, points[f]);
    FrameLoop::RunFrame();
  }
  state.counters["hits_per_frame"] = benchmark::Counter(static_cast<double>(picker->hits) / state.iterations());
  state.SetLabel("2000 behaviours, 500 colliders, 10 touch-downs; target <= 250 us");
  Application::ResetWorld();
  InputSystem::Reset();
  Graphics::SetDevice(nullptr);
}
BENCHMARK(BM_FrameWithTenTouchesDown)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
