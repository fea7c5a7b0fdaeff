#pragma once
// The particle simulation of one system, without the scene: authored modules, the live
// particles and the play state. ParticleSystem puts one on a scene object, steps it once per
// frame and draws it; the class can also be stepped directly.
//
// The world is 2D: shapes emit in the x-y plane and "up" (+y of the system's object) is the
// emission direction of cones, boxes and points. Gravity pulls towards -y at 9.81 units/s²
// times gravityModifier.
//
// Life of a system: Play starts emitting (from the start when it was stopped, going on when
// paused). A looping system emits until Stop; a non-looping one stops emitting when its
// duration has run out. Stop only ends emission, the live particles go on until their
// lifetime ends. The system is "stopped" once it no longer emits and its last particle has
// gone; the step in which that happens reports it (the stopped notice).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Sprite;

// A value that is either a constant or random between two constants for each particle.
struct MinMaxCurve {
  float constantMin = 0, constantMax = 0;
  MinMaxCurve() = default;
  MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}  // NOLINT: authored as numbers
  MinMaxCurve(float lo, float hi) : constantMin(lo), constantMax(hi) {}
  float constant() const { return constantMax; }
};

struct MinMaxGradient {
  Color colorMin = Color::white(), colorMax = Color::white();
  MinMaxGradient() = default;
  MinMaxGradient(Color c) : colorMin(c), colorMax(c) {}  // NOLINT: authored as colours
  MinMaxGradient(Color lo, Color hi) : colorMin(lo), colorMax(hi) {}
  Color color() const { return colorMax; }
};

// Colour keys along a particle's life (0 birth, 1 death), linear between keys.
struct Gradient {
  struct Key {
    float time;
    Color color;
  };
  std::vector<Key> keys{{0, Color::white()}, {1, Color::white()}};
  Color Evaluate(float t) const;
};

enum class ParticleSystemStopAction { None, Disable, Destroy, Callback };
enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { None, Circle, Cone, Box };
enum class ParticleSystemAnimationMode { Grid, Sprites };

struct MainModule {
  float duration = 5;
  bool loop = true;
  float startDelay = 0;
  MinMaxCurve startLifetime = 5;
  MinMaxCurve startSpeed = 5;
  MinMaxCurve startSize = 1;
  MinMaxCurve startRotation = 0;  // degrees
  MinMaxGradient startColor;
  float gravityModifier = 0;
  int maxParticles = 1000;
  float simulationSpeed = 1;
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  bool playOnAwake = true;
  ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
};

struct Burst {
  float time = 0;       // seconds into each cycle of the system
  MinMaxCurve count = 30;
  int cycleCount = 1;   // 0: every repeatInterval for ever
  float repeatInterval = 0.01f;
};

struct EmissionModule {
  bool enabled = true;
  MinMaxCurve rateOverTime = 10;  // particles per second
  std::vector<Burst> bursts;
};

struct ShapeModule {
  bool enabled = true;
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
  float radius = 1;
  float angle = 25;               // cone half-angle, degrees from up
  float arc = 360;                // circle arc, degrees from +x counter-clockwise
  Vector3 scale{1, 1, 1};         // box size
  Vector3 position{0, 0, 0};      // offset of the shape
};

struct ColorOverLifetimeModule {
  bool enabled = false;
  Gradient color;  // multiplies the start colour
};

struct SizeOverLifetimeModule {
  bool enabled = false;
  float start = 1, end = 1;  // multipliers of the start size, linear over life
};

struct TextureSheetAnimationModule {
  bool enabled = false;
  ParticleSystemAnimationMode mode = ParticleSystemAnimationMode::Grid;
  int numTilesX = 1, numTilesY = 1;
  // Frame chosen at birth (0 .. frames-1, random between the two), then, when animated,
  // run through all frames cycleCount times over the particle's life.
  MinMaxCurve startFrame = 0;
  bool animated = false;
  int cycleCount = 1;
  std::vector<std::shared_ptr<Sprite>> sprites;

  int spriteCount() const { return static_cast<int>(sprites.size()); }
  const std::shared_ptr<Sprite>& GetSprite(int index) const;
  void SetSprite(int index, std::shared_ptr<Sprite> sprite);  // ignored outside the list
  void AddSprite(std::shared_ptr<Sprite> sprite) { sprites.push_back(std::move(sprite)); }
  void RemoveSprite(int index);
  int frameCount() const;
};

struct Particle {
  Vector3 position;  // in the simulation space
  Vector3 velocity;
  float rotation = 0;
  float startLifetime = 1;
  float remainingLifetime = 1;
  float startSize = 1;
  Color startColor = Color::white();
  int startFrame = 0;
  // Derived each step.
  float size = 1;
  Color color = Color::white();
  int frame = 0;
};

class ParticleEmitter {
 public:
  MainModule& main() { return m_main; }
  const MainModule& main() const { return m_main; }
  EmissionModule& emission() { return m_emission; }
  ShapeModule& shape() { return m_shape; }
  ColorOverLifetimeModule& colorOverLifetime() { return m_colorOverLifetime; }
  SizeOverLifetimeModule& sizeOverLifetime() { return m_sizeOverLifetime; }
  TextureSheetAnimationModule& textureSheetAnimation() { return m_textureSheet; }
  const TextureSheetAnimationModule& textureSheetAnimation() const { return m_textureSheet; }

  // Random seed. With useAutoRandomSeed a fresh seed is drawn from the engine-wide sequence at
  // each start from the stopped state (SetAutoSeedBase makes runs repeatable).
  std::uint32_t randomSeed() const { return m_seed; }
  void SetRandomSeed(std::uint32_t seed);
  bool useAutoRandomSeed = true;
  static void SetAutoSeedBase(std::uint32_t base);

  void Play();
  void Pause();
  // Ends emission; with `clear` the live particles go at once too.
  void Stop(bool clear = false);
  void Clear();
  // Back to the idle state at once: no particles, nothing due (an object being hidden).
  void Halt();

  // Playing from Play until the system has ended by itself, or until Stop.
  bool isPlaying() const { return m_playing && !m_paused; }
  bool isPaused() const { return m_paused; }
  bool isEmitting() const { return m_playing && m_emitting && !m_paused; }
  // Stopped once nothing is emitted and the last particle has gone.
  bool isStopped() const { return !m_playing && !m_paused && !m_stopping && m_particles.empty(); }
  bool IsAlive() const { return isEmitting() || !m_particles.empty(); }
  int particleCount() const { return static_cast<int>(m_particles.size()); }
  const std::vector<Particle>& particles() const { return m_particles; }
  // Seconds into the current cycle.
  float time() const { return m_time; }

  // Advances by dt seconds (already scaled by the frame's time scale; simulationSpeed is
  // applied here). `localToWorld` places the system; particles of a world-space system are
  // born at their world position and stay there. Returns true when this step ended the
  // system (the stopped notice is due).
  bool Simulate(float dt, const Matrix4x4& localToWorld = Matrix4x4::identity());

 private:
  void Emit(int count, const Matrix4x4& localToWorld);
  float Random01();
  float Range(const MinMaxCurve& c);

  MainModule m_main;
  EmissionModule m_emission;
  ShapeModule m_shape;
  ColorOverLifetimeModule m_colorOverLifetime;
  SizeOverLifetimeModule m_sizeOverLifetime;
  TextureSheetAnimationModule m_textureSheet;

  std::vector<Particle> m_particles;
  bool m_playing = false, m_paused = false, m_emitting = false;
  bool m_stopping = false;  // emission has ended, the stopped notice is still due
  float m_time = 0;         // within the cycle
  float m_delayLeft = 0;
  int m_cycle = 0;
  float m_emitCarry = 0;    // fraction of a particle owed by the rate
  std::vector<int> m_burstFired;  // repeats fired per burst in this cycle
  std::uint32_t m_seed = 1;
  std::uint64_t m_rng = 1;
};

}  // namespace engine
