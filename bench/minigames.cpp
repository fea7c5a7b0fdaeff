// The painting game with its largest picture: the scene loaded until the picture is ready (every
// vector piece parsed and triangulated, the regions' colliders and hints set up), and one fill.
// The ball game: one whole frame while the ball is in play (the physics step with the ball, the
// hoop's trigger, rim and ground colliders, the ball's own step, and the result panel's tweens).
// Targets (release): scene ready <= 50 ms, a fill <= 1 ms, a ball frame <= 0.2 ms.
//
// The asset queue answers one request per frame, so "ready" spans some ninety frames; they run
// back to back here on the null drawing device, so the figure is the work, not the frame pacing.
#include <benchmark/benchmark.h>

#include "Scripts/Game/ArtRoom/ArtRoomMgr.h"
#include "Scripts/Game/ArtRoom/DrawItem.h"
#include "Scripts/Game/Basketball/AnimationPanel.h"
#include "Scripts/Game/Basketball/Basketball.h"
#include "Scripts/Game/MiniGameRegistration.h"
#include "Scripts/GameRegistration.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/LoadingManager.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/time/TimingModules.h"
#include "engine/tween/DOTween.h"
#include "engine/vector/VectorAsset.h"
#include "engine/vector/VectorRenderer.h"

namespace {

using Rindle::Game::ArtRoomMgr;
using Rindle::Game::DrawItem;

constexpr const char* kLargest = "6xingchuan";

struct World {
  World() {
    engine::Log::SetEnabled(false);
    auto& r = engine::Registry::Default();
    engine::RegisterCoreTypes(r);
    engine::InstallTimingModules();
    engine::RegisterTweenTypes(r);
    engine::RegisterRenderTypes(r);
    engine::RegisterAudioTypes(r);
    engine::RegisterParticleTypes(r);
    engine::RegisterAnimationTypes(r);
    engine::RegisterPhysicsTypes(r);
    engine::RegisterPhysics2DTypes(r);
    engine::RegisterVectorTypes(r);
    engine::RegisterVectorAssets();
    Rindle::RegisterGameTypes(r);
    engine::Graphics::SetDevice(engine::Graphics::CreateDevice("null", 1920, 1080));
    engine::InputSystem::SetScreenSize(1920, 1080);
    engine::InstallRenderModule();
    engine::InstallAnimationModule();
    engine::InstallAudioModule();
    engine::InstallParticleModule();
    engine::Physics2D::InstallFrameHook();
    engine::PlayerPrefs::OpenInMemory();
    engine::Application::SetPlaying(true);
    Rindle::InstallGame();
    Rindle::Manager::GameManager::Instance();
    engine::FrameLoop::RunFrames(2);
    engine::SceneManager::AddActiveSceneChanged([](engine::Scene, engine::Scene) {
      if (auto* mgr = ArtRoomMgr::Ins()) mgr->svgNames = {kLargest};
    });
  }

  // Loads the painting scene with nothing cached and runs frames until its picture is set up.
  static ArtRoomMgr* LoadPainting() {
    engine::Resources::ClearCache();
    Rindle::Manager::LoadingManager::Instance()->SetTargetScene("ArtRoom");
    engine::SceneManager::LoadScene("ArtRoom");
    for (int i = 0; i < 600; ++i) {
      engine::FrameLoop::RunFrame();
      ArtRoomMgr* mgr = ArtRoomMgr::Ins();
      if (mgr && mgr->isInit && !mgr->colorButtons.empty()) return mgr;
    }
    return nullptr;
  }
};

World& TheWorld() {
  static World w;
  return w;
}

void BM_PaintingSceneReady(benchmark::State& state) {
  TheWorld();
  std::size_t pieces = 0;
  for (auto _ : state) {
    ArtRoomMgr* mgr = World::LoadPainting();
    if (!mgr || mgr->curName != kLargest) {
      state.SkipWithError("the painting did not get ready");
      return;
    }
    pieces = mgr->svgDatas.items.size() + 1;
  }
  state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_PaintingSceneReady)->Unit(benchmark::kMillisecond);

DrawItem* NextRegion(ArtRoomMgr* mgr) {
  for (auto& d : mgr->drawItems)
    if (d && !d->IsFinish() && d->colorIndex == mgr->colorIndex) return d.get();
  return nullptr;
}

void BM_PaintingFill(benchmark::State& state) {
  TheWorld();
  ArtRoomMgr* mgr = World::LoadPainting();
  for (auto _ : state) {
    DrawItem* d = mgr ? NextRegion(mgr) : nullptr;
    if (!d) {
      state.PauseTiming();
      mgr = World::LoadPainting();
      d = mgr ? NextRegion(mgr) : nullptr;
      state.ResumeTiming();
      if (!d) {
        state.SkipWithError("no region to fill");
        return;
      }
    }
    // What an accepted tap does: the fill tween, the label, the hints, the sound.
    Rindle::Manager::VTouchInfo info(0);
    info.checkTf = d->transform();
    d->OnTouchUpCheck(&info);
    // The frame that follows (the tween's first step).
    engine::FrameLoop::RunFrame();
  }
}
BENCHMARK(BM_PaintingFill)->Unit(benchmark::kMicrosecond);

// Loads the ball game and runs frames until the ball is set up.
Rindle::Game::Basketball* LoadBallGame() {
  engine::Resources::ClearCache();
  Rindle::Manager::LoadingManager::Instance()->SetTargetScene("Basketball");
  engine::SceneManager::LoadScene("Basketball");
  for (int i = 0; i < 600; ++i) {
    engine::FrameLoop::RunFrame();
    auto* ball = engine::FindObjectOfType<Rindle::Game::Basketball>();
    if (ball && ball->rigidbody2d && AnimationPanel::Ins()) return ball;
  }
  return nullptr;
}

// A swipe up from the ball's rest place, long enough to throw; sideways by `dx` world units, so
// that some throws miss and the panel shows its sad faces too.
void Throw(float dx) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const engine::Vector3 rest = Rindle::Game::Basketball::RestPosition();
  const engine::Vector3 a = cam->WorldToScreenPoint({rest.x, rest.y, 0});
  const engine::Vector3 b = cam->WorldToScreenPoint({rest.x + dx, rest.y + 3.0f, 0});
  engine::InputSystem::InjectTouchDown(0, {a.x, a.y});
  engine::FrameLoop::RunFrame();
  engine::InputSystem::InjectTouchMove(0, {b.x, b.y});
  engine::FrameLoop::RunFrame();
  engine::InputSystem::InjectTouchUp(0, {b.x, b.y});
}

void BM_BasketballFrame(benchmark::State& state) {
  TheWorld();
  auto* ball = LoadBallGame();
  if (!ball) {
    state.SkipWithError("the ball game did not get ready");
    return;
  }
  AnimationPanel* panel = AnimationPanel::Ins();
  int throws = 0, goals = 0, counted = panel->count;
  std::int64_t inPlay = 0;
  for (auto _ : state) {
    if (ball->touchPhase == engine::TouchPhase::Stationary && !ball->rigidbody2d->simulated()) {
      state.PauseTiming();
      // Two straight throws (goals), then one to the side: the third goal would end the game
      // and leave the scene, so the panel's count is held below it.
      Throw(throws % 3 == 2 ? 0.9f : 0.0f);
      ++throws;
      if (panel->count >= 2) panel->count = 0;
      counted = panel->count;
      state.ResumeTiming();
    }
    engine::FrameLoop::RunFrame();
    inPlay += ball->rigidbody2d->simulated() ? 1 : 0;
    if (panel->count != counted) {
      goals += panel->count > counted ? 1 : 0;
      counted = panel->count;
    }
  }
  state.counters["throws"] = throws;
  state.counters["goals"] = goals;
  state.counters["inPlay%"] = 100.0 * static_cast<double>(inPlay) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BasketballFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
