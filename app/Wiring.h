#pragma once
// Wires every engine module (component types by name, asset loaders, frame hooks, devices) and
// the game into the engine, in the order the executable needs. The play benchmark runs the
// game through the same wiring, so what it measures is what the executable runs.
#include "Scripts/GameRegistration.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/RenderModule.h"
#include "engine/time/TimingModules.h"
#include "engine/tween/TweenComponents.h"
#include "engine/vector/VectorAsset.h"
#include "engine/vector/VectorRenderer.h"
#include "sdk/DesktopPresenter.h"

namespace schooltown {

inline void InstallEngineAndGame() {
  engine::Registry& registry = engine::Registry::Default();
  engine::RegisterCoreTypes(registry);
  engine::InstallTimingModules();
  engine::RegisterTweenTypes(registry);
  engine::RegisterRenderTypes(registry);
  engine::InstallRenderModule();
  // After the render module, so the stand-ins' ads and dialogs draw above the UI.
  sdk::InstallDesktopPresenter();
  engine::RegisterAudioTypes(registry);
  engine::InstallAudioModule();
  engine::RegisterParticleTypes(registry);
  engine::InstallParticleModule();
  engine::RegisterAnimationTypes(registry);
  engine::InstallAnimationModule();
  engine::RegisterPhysicsTypes(registry);
  engine::RegisterPhysics2DTypes(registry);
  engine::Physics2D::InstallFrameHook();
  engine::RegisterVectorTypes(registry);
  engine::RegisterVectorAssets();

  Rindle::RegisterGameTypes(registry);
  Rindle::InstallGame();
}

}  // namespace schooltown
