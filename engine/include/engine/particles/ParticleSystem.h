#pragma once
// ParticleSystem: a particle emitter on a scene object, stepped once per frame in the
// particles phase with the scaled frame time; ParticleSystemRenderer (added with it when the
// object has none) draws its particles with a sorting order like any renderer.
//
// Activation: a system with main().playOnAwake plays whenever its object becomes active (at
// creation, at Instantiate, and when a pooled object is shown again). Deactivation ends the
// system at once: particles gone, no stopped notice.
//
// Children: Play, Stop, Pause and Clear act on every particle system below the object too,
// unless asked otherwise, so an effect made of several systems starts and ends as one.
//
// The stopped notice: when a system has ended (its emission is over, by Stop or by its
// duration running out without looping, and its last particle has gone) and none of its child
// systems has particles left, its main().stopAction runs: Callback calls
// OnParticleSystemStopped on every component of the object implementing
// IParticleSystemStopped; Disable hides the object; Destroy destroys it. The notice comes in
// the particles phase of the frame in which that happens.
//
// Authored fields (scene and template files), each module an object whose keys are the module
// struct's fields: "main", "emission", "shape", "colorOverLifetime", "sizeOverLifetime",
// "textureSheetAnimation", plus "randomSeed" and "useAutoRandomSeed". Numbers that may vary
// per particle are a number or [min, max]; colours [r, g, b, a] or "#RRGGBBAA"; enums by name
// ("stopAction": "Callback", "shapeType": "Circle", "mode": "Sprites", "simulationSpace":
// "World"); sprites as resource paths; a gradient as [{"time": t, "color": c}, ...]; bursts as
// [{"time": t, "count": n, "cycleCount": c, "repeatInterval": s}, ...].
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Renderer.h"

namespace engine {

class IParticleSystemStopped {
 public:
  virtual ~IParticleSystemStopped() = default;
  virtual void OnParticleSystemStopped() = 0;
};

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Behaviour {
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  MainModule& main() { return m_emitter.main(); }
  const MainModule& main() const { return m_emitter.main(); }
  EmissionModule& emission() { return m_emitter.emission(); }
  ShapeModule& shape() { return m_emitter.shape(); }
  ColorOverLifetimeModule& colorOverLifetime() { return m_emitter.colorOverLifetime(); }
  SizeOverLifetimeModule& sizeOverLifetime() { return m_emitter.sizeOverLifetime(); }
  TextureSheetAnimationModule& textureSheetAnimation() { return m_emitter.textureSheetAnimation(); }
  const TextureSheetAnimationModule& textureSheetAnimation() const { return m_emitter.textureSheetAnimation(); }

  std::uint32_t randomSeed() const { return m_emitter.randomSeed(); }
  void SetRandomSeed(std::uint32_t seed) { m_emitter.SetRandomSeed(seed); }
  bool useAutoRandomSeed() const { return m_emitter.useAutoRandomSeed; }
  void SetUseAutoRandomSeed(bool value) { m_emitter.useAutoRandomSeed = value; }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);

  bool isPlaying() const { return m_emitter.isPlaying(); }
  bool isEmitting() const { return m_emitter.isEmitting(); }
  bool isPaused() const { return m_emitter.isPaused(); }
  bool isStopped() const { return m_emitter.isStopped(); }
  // Emitting or holding particles (with the child systems, when asked).
  bool IsAlive(bool withChildren = true) const;
  int particleCount() const { return m_emitter.particleCount(); }
  float time() const { return m_emitter.time(); }

  ParticleEmitter& emitter() { return m_emitter; }
  const ParticleEmitter& emitter() const { return m_emitter; }

  // The renderer on the same object (null if it was removed).
  class ParticleSystemRenderer* renderer() const;

  // Steps every active system by dt seconds and delivers the stopped notices that fall due.
  // The frame hook calls it with Time::deltaTime().
  static void StepAll(float dt);

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<ParticleSystem*> Family(bool withChildren);
  void DeliverStopped();

  ParticleEmitter m_emitter;
  bool m_noticeDue = false;
};

// Draws the particles of the ParticleSystem on its object as camera-facing quads: the
// texture-sheet sprite of each particle in Sprites mode (size = height, width from the
// sprite's aspect), a tile of the material's texture in Grid mode, else a plain square of the
// particle's colour. The material's tint and additive shaders apply.
class ParticleSystemRenderer : public Renderer {
 public:
  ParticleSystemRenderer() = default;
  void Draw(RenderContext& ctx) override;
  bool alwaysDraw() const override { return true; }
  Bounds bounds() const override;
};

// Wiring, as the other modules: types by name, then the frame hook.
class Registry;
void RegisterParticleTypes(Registry& registry);
// Registers the particles phase hook; calling it again replaces it. SetAutoSeedBase with the
// run's --seed makes automatically seeded systems repeat from run to run.
void InstallParticleModule();

}  // namespace engine
