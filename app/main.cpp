// The schooltown executable: wires every module into the engine (component types by name, asset
// loaders, frame hooks, devices), then runs the application from the start-up scene.
//
// Each module is wired only when its header is part of the build, so this file builds at every
// stage of the tree; a module added later gets its two calls here.
#include "engine/core/Application.h"
#include "engine/core/Registry.h"

#if __has_include("engine/time/TimingModules.h")
#include "engine/time/TimingModules.h"
#define SCHOOLTOWN_HAS_TIMING 1
#endif
#if __has_include("engine/tween/TweenComponents.h")
#include "engine/tween/TweenComponents.h"
#define SCHOOLTOWN_HAS_TWEEN_TYPES 1
#endif
#if __has_include("engine/render/RenderModule.h")
#include "engine/render/RenderModule.h"
#define SCHOOLTOWN_HAS_RENDER 1
#endif
#if __has_include("engine/audio/Audio.h")
#include "engine/audio/Audio.h"
#define SCHOOLTOWN_HAS_AUDIO 1
#endif
#if __has_include("engine/particles/ParticleSystem.h")
#include "engine/particles/ParticleSystem.h"
#define SCHOOLTOWN_HAS_PARTICLES 1
#endif
#if __has_include("engine/animation/ArmatureComponent.h")
#include "engine/animation/ArmatureComponent.h"
#define SCHOOLTOWN_HAS_ANIMATION 1
#endif
#if __has_include("engine/physics/Physics.h")
#include "engine/physics/Physics.h"
#define SCHOOLTOWN_HAS_PHYSICS 1
#endif
#if __has_include("engine/physics2d/Physics2D.h")
#include "engine/physics2d/Physics2D.h"
#define SCHOOLTOWN_HAS_PHYSICS2D 1
#endif
#if __has_include("engine/vector/VectorRenderer.h") && __has_include("engine/vector/VectorAsset.h")
#include "engine/vector/VectorAsset.h"
#include "engine/vector/VectorRenderer.h"
#define SCHOOLTOWN_HAS_VECTOR 1
#endif
#if __has_include("Scripts/Core/CoreRegistration.h")
#include "Scripts/Core/CoreRegistration.h"
#define SCHOOLTOWN_HAS_GAME_CORE 1
#endif

int main(int argc, char** argv) {
  engine::Registry& registry = engine::Registry::Default();
  engine::RegisterCoreTypes(registry);
#ifdef SCHOOLTOWN_HAS_TIMING
  engine::InstallTimingModules();
#endif
#ifdef SCHOOLTOWN_HAS_TWEEN_TYPES
  engine::RegisterTweenTypes(registry);
#endif
#ifdef SCHOOLTOWN_HAS_RENDER
  engine::RegisterRenderTypes(registry);
  engine::InstallRenderModule();
#endif
#ifdef SCHOOLTOWN_HAS_AUDIO
  engine::RegisterAudioTypes(registry);
  engine::InstallAudioModule();
#endif
#ifdef SCHOOLTOWN_HAS_PARTICLES
  engine::RegisterParticleTypes(registry);
  engine::InstallParticleModule();
#endif
#ifdef SCHOOLTOWN_HAS_ANIMATION
  engine::RegisterAnimationTypes(registry);
  engine::InstallAnimationModule();
#endif
#ifdef SCHOOLTOWN_HAS_PHYSICS
  engine::RegisterPhysicsTypes(registry);
#endif
#ifdef SCHOOLTOWN_HAS_PHYSICS2D
  engine::RegisterPhysics2DTypes(registry);
  engine::Physics2D::InstallFrameHook();
#endif
#ifdef SCHOOLTOWN_HAS_VECTOR
  engine::RegisterVectorTypes(registry);
  engine::RegisterVectorAssets();
#endif
#ifdef SCHOOLTOWN_HAS_GAME_CORE
  Rindle::Core::RegisterCoreFrameworkTypes(registry);
#endif
  return engine::Application::Run(argc, argv, "Logo");
}
