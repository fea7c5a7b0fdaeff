// The painting game with its largest picture: the scene loaded until the picture is ready (every
// vector piece parsed and triangulated, the regions' colliders and hints set up), and one fill.
// Targets (release): scene ready <= 50 ms, a fill <= 1 ms.
//
// The asset queue answers one request per frame, so "ready" spans some ninety frames; they run
// back to back here on the null drawing device, so the figure is the work, not the frame pacing.
#include <benchmark/benchmark.h>

#include "Scripts/Game/ArtRoom/ArtRoomMgr.h"
#include "Scripts/Game/ArtRoom/DrawItem.h"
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

}  // namespace
