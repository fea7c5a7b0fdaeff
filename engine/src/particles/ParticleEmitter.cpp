/*
 * Runs one particle effect: it spawns particles from seeded random numbers, moves and ages them,
 * and works out the colour, size and sheet frame each one shows. A fresh Play resets the clock,
 * burst counters and random stream; Simulate, called for each time step, then moves the existing
 * particles, adds new ones through Emit and refreshes how they look. Its return value marks the
 * step on which a stopped or finished effect has no particles left. Random draws share one stream,
 * so the same seed, settings and steps give the same particles, and adding or reordering a draw
 * changes seeded effects.
 */
#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Emission and lifetimes are compared with frame steps summed in floats; this keeps a burst
// or an end that falls on a frame boundary on that frame.
constexpr float kTimeTolerance = 1e-5f;
constexpr float kGravity = 9.81f;

std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

struct AutoSeeds {
  std::uint32_t base = 1;
  std::uint64_t counter = 0;
};
AutoSeeds& Seeds() {
  static AutoSeeds s;
  return s;
}

}  // namespace

// Needs keys in ascending time. Outside them the end colours hold; between keys at 0.2 and 0.6, t
// = 0.3 gives (0.3 - 0.2) / 0.4, a quarter of the way. Two keys at one time make a hard step.
Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return Color::white();
  if (t <= keys.front().time) return keys.front().color;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      float span = b.time - a.time;
      return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
    }
  }
  return keys.back().color;
}

const std::shared_ptr<Sprite>& TextureSheetAnimationModule::GetSprite(int index) const {
  static const std::shared_ptr<Sprite> none;
  return index >= 0 && index < spriteCount() ? sprites[static_cast<std::size_t>(index)] : none;
}

void TextureSheetAnimationModule::SetSprite(int index, std::shared_ptr<Sprite> sprite) {
  if (index >= 0 && index < spriteCount()) sprites[static_cast<std::size_t>(index)] = std::move(sprite);
}

void TextureSheetAnimationModule::RemoveSprite(int index) {
  if (index >= 0 && index < spriteCount()) sprites.erase(sprites.begin() + index);
}

// At least 1, since Simulate takes a remainder by it and Emit clamps to frames - 1.
int TextureSheetAnimationModule::frameCount() const {
  if (mode == ParticleSystemAnimationMode::Sprites) return std::max(1, spriteCount());
  return std::max(1, numTilesX) * std::max(1, numTilesY);
}

void ParticleEmitter::SetAutoSeedBase(std::uint32_t base) {
  Seeds().base = base;
  Seeds().counter = 0;
}

void ParticleEmitter::SetRandomSeed(std::uint32_t seed) {
  m_seed = seed;
  m_rng = seed;
}

// The top 24 bits over 2^24: a float holds these exactly, so the result can be 0 but never reaches
// 1.
float ParticleEmitter::Random01() {
  return static_cast<float>(SplitMix(m_rng) >> 40) / static_cast<float>(1ull << 24);
}

// A constant curve uses up no random number, so turning it into a range shifts the later draws.
float ParticleEmitter::Range(const MinMaxCurve& c) {
  if (c.constantMin == c.constantMax) return c.constantMax;
  return c.constantMin + (c.constantMax - c.constantMin) * Random01();
}

// After Pause this only resumes. A restart while old particles fade keeps them and keeps the seed
// too; a new seed is drawn only from empty.
void ParticleEmitter::Play() {
  if (m_paused) {
    m_paused = false;
    return;
  }
  if (m_playing && !m_stopping) return;
  if (m_particles.empty() && !m_playing && useAutoRandomSeed) {
    std::uint64_t s = (std::uint64_t(Seeds().base) << 32) ^ Seeds().counter++;
    m_seed = static_cast<std::uint32_t>(SplitMix(s));
  }
  if (!m_playing || m_stopping) {
    m_rng = m_seed;
    m_time = 0;
    m_cycle = 0;
    m_emitCarry = 0;
    m_burstFired.assign(m_emission.bursts.size(), 0);
    m_delayLeft = std::max(0.0f, m_main.startDelay);
  }
  m_playing = true;
  m_emitting = true;
  m_stopping = false;
}

void ParticleEmitter::Pause() {
  if (m_playing) m_paused = true;
}

// Particles left alive keep moving. m_stopping makes Simulate report the end once they are gone,
// and after a clear it does so on its next step.
void ParticleEmitter::Stop(bool clear) {
  if (clear) m_particles.clear();
  if (!m_playing && !m_paused) return;
  m_playing = false;
  m_paused = false;
  m_emitting = false;
  m_stopping = true;
}

void ParticleEmitter::Clear() { m_particles.clear(); }

// Unlike Stop, this leaves m_stopping false, so Simulate reports no end.
void ParticleEmitter::Halt() {
  m_particles.clear();
  m_playing = m_paused = m_emitting = m_stopping = false;
  m_time = 0;
}

void ParticleEmitter::Emit(int count, const Matrix4x4& localToWorld) {
  const bool world = m_main.simulationSpace == ParticleSystemSimulationSpace::World;
  const int frames = m_textureSheet.frameCount();
  for (int i = 0; i < count && static_cast<int>(m_particles.size()) < m_main.maxParticles; ++i) {
    Vector3 pos{0, 0, 0};
    Vector3 dir{0, 1, 0};
    if (m_shape.enabled) {
      switch (m_shape.shapeType) {
        case ParticleSystemShapeType::None:
          break;
        case ParticleSystemShapeType::Circle: {
          float a = m_shape.arc * Random01() * Mathf::Deg2Rad;
          // The square root spreads particles evenly over the area: a draw of 0.25 gives half the
          // radius, and the disc inside it holds a quarter of the area.
          float r = m_shape.radius * std::sqrt(Random01());
          dir = {std::cos(a), std::sin(a), 0};
          pos = dir * r;
          break;
        }
        case ParticleSystemShapeType::Cone: {
          // In the plane the cone is a fan: the base is a segment across the up axis, and the
          // spread of each particle follows where on the base it starts.
          float u = Random01() * 2.0f - 1.0f;
          pos = {u * m_shape.radius, 0, 0};
          float a = u * m_shape.angle * Mathf::Deg2Rad;
          dir = {std::sin(a), std::cos(a), 0};
          break;
        }
        case ParticleSystemShapeType::Box:
          pos = {(Random01() - 0.5f) * m_shape.scale.x, (Random01() - 0.5f) * m_shape.scale.y, 0};
          break;
      }
      pos += m_shape.position;
    }
    Particle p;
    float speed = Range(m_main.startSpeed);
    if (world) {
      pos = localToWorld.MultiplyPoint3x4(pos);
      // Normalized so that the transform's scale does not alter the speed.
      dir = localToWorld.MultiplyVector(dir).normalized();
    }
    p.position = pos;
    p.velocity = dir * speed;
    p.startLifetime = std::max(Range(m_main.startLifetime), 1e-4f);
    p.remainingLifetime = p.startLifetime;
    p.startSize = Range(m_main.startSize);
    p.size = p.startSize;
    p.rotation = Range(m_main.startRotation);
    const MinMaxGradient& c = m_main.startColor;
    p.startColor = Color::Lerp(c.colorMin, c.colorMax, Random01());
    p.color = p.startColor;
    const MinMaxCurve& f = m_textureSheet.startFrame;
    // The + 1 gives the last frame a full share: a range of 0 to 3 draws from 0 up to 4, and floor
    // yields 0, 1, 2 or 3.
    float frame = f.constantMin + (f.constantMax - f.constantMin + 1.0f) * Random01();
    p.startFrame = std::clamp(static_cast<int>(std::floor(frame)), 0, frames - 1);
    p.frame = p.startFrame;
    m_particles.push_back(p);
  }
}

bool ParticleEmitter::Simulate(float dt, const Matrix4x4& localToWorld) {
  if (m_paused || dt < 0) return false;
  dt *= m_main.simulationSpeed;

  const float gravity = kGravity * m_main.gravityModifier;
  // Runs before emission, so particles born in this step are not moved until the next.
  for (Particle& p : m_particles) {
    p.remainingLifetime -= dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(m_particles, [](const Particle& p) { return p.remainingLifetime <= kTimeTolerance; });

  if (m_playing && m_emitting) {
    float left = dt;
    if (m_delayLeft > 0) {
      m_delayLeft -= left;
      // Time left over from the delay still emits: 0.1 of delay and a step of 0.25 leave 0.15.
      left = m_delayLeft < 0 ? -m_delayLeft : 0.0f;
      if (m_delayLeft < 0) m_delayLeft = 0;
    }
    const float duration = std::max(m_main.duration, 1e-3f);
    if (m_burstFired.size() != m_emission.bursts.size()) m_burstFired.resize(m_emission.bursts.size(), 0);
    while (left > 0 && m_emitting) {
      // One pass runs at most to the end of a cycle, and a looping effect spends the rest in the
      // next pass. With duration 1, time 0.9 and 0.25 left, it covers 0.1, then 0.15 from time 0.
      float end = std::min(m_time + left, duration);
      if (m_emission.enabled) {
        // The fraction carries over: 10 per second over 0.25 gives 2.5, so 2 now and 0.5 kept.
        m_emitCarry += Range(m_emission.rateOverTime) * (end - m_time);
        int n = static_cast<int>(std::floor(m_emitCarry + kTimeTolerance));
        if (n > 0) {
          m_emitCarry -= static_cast<float>(n);
          Emit(n, localToWorld);
        }
        for (std::size_t b = 0; b < m_emission.bursts.size(); ++b) {
          const Burst& burst = m_emission.bursts[b];
          int& fired = m_burstFired[b];
          // With cycleCount 0 a burst repeats until the cycle ends; the minimum interval makes its
          // time advance, so the loop below finishes.
          float interval = std::max(burst.repeatInterval, 1e-3f);
          while (burst.cycleCount == 0 || fired < burst.cycleCount) {
            float at = burst.time + interval * static_cast<float>(fired);
            if (at >= end - kTimeTolerance || at >= duration) break;
            Emit(static_cast<int>(std::lround(Range(burst.count))), localToWorld);
            ++fired;
          }
        }
      }
      // A remainder too small to move the float time on ends the step.
      if (end <= m_time) left = 0;
      left -= end - m_time;
      m_time = end;
      if (m_time >= duration - kTimeTolerance) {
        if (m_main.loop) {
          m_time = 0;
          ++m_cycle;
          std::fill(m_burstFired.begin(), m_burstFired.end(), 0);
        } else {
          m_time = duration;
          m_emitting = false;
          m_stopping = true;
        }
      }
    }
  }

  const int frames = m_textureSheet.frameCount();
  for (Particle& p : m_particles) {
    float t = 1.0f - p.remainingLifetime / p.startLifetime;
    p.color = p.startColor;
    if (m_colorOverLifetime.enabled) {
      Color k = m_colorOverLifetime.color.Evaluate(t);
      p.color = {p.color.r * k.r, p.color.g * k.g, p.color.b * k.b, p.color.a * k.a};
    }
    p.size = p.startSize;
    if (m_sizeOverLifetime.enabled)
      p.size *= m_sizeOverLifetime.start + (m_sizeOverLifetime.end - m_sizeOverLifetime.start) * t;
    p.frame = p.startFrame;
    // With 4 frames and 2 cycles, t = 0.6 gives 4.8, cut to 4, so a particle that started on frame
    // 1 shows (1 + 4) % 4 = 1.
    if (m_textureSheet.animated)
      p.frame = (p.startFrame + static_cast<int>(t * static_cast<float>(m_textureSheet.cycleCount * frames))) % frames;
  }

  if (m_stopping && m_particles.empty()) {
    m_stopping = false;
    m_playing = false;
    return true;
  }
  return false;
}

}  // namespace engine
