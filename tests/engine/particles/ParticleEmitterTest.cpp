/*
 * Steps an emitter by hand at a sixtieth of a second and checks on which step particles are born
 * and die, when Simulate returns true for the stopped notice, and what Stop, Pause and Play change
 * in between. The timing tests share one burst-only setup, so an expected step count follows from
 * the duration and lifetime. The others cover the emission rate, the particle cap, seeding,
 * colour, gravity and sprite frames.
 */
#include <gtest/gtest.h>

#include "engine/particles/ParticleEmitter.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A system of bursts only: one particle per burst and fixed lifetimes, so the tests know when
// each particle dies.
ParticleEmitter Bursty(float duration, bool loop, float lifetime) {
  ParticleEmitter e;
  e.main().duration = duration;
  e.main().loop = loop;
  e.main().startLifetime = lifetime;
  e.emission().rateOverTime = 0;
  e.emission().bursts = {Burst{0.0f, 1}};
  e.SetRandomSeed(7);
  e.useAutoRandomSeed = false;
  return e;
}

// Steps until the stopped notice; returns the step number (1-based) or -1.
int StepsUntilStopped(ParticleEmitter& e, int limit) {
  // The count starts at this call and not at Play, so steps already run have to be added to get
  // the particle's age.
  for (int i = 1; i <= limit; ++i)
    if (e.Simulate(kStep)) return i;
  return -1;
}

}  // namespace

TEST(ParticleEmitter, NonLoopingSystemStopsWhenItsLastParticleDies) {
  // Emits at the start, stops emitting after 0.5 s, the particle lives 1 s.
  ParticleEmitter e = Bursty(0.5f, false, 1.0f);
  e.Play();
  EXPECT_FALSE(e.Simulate(kStep));
  EXPECT_EQ(e.particleCount(), 1);
  // Step 30 completes 30/60 = 0.5 s, the whole duration, while the particle still has half of its
  // life left.
  for (int i = 2; i <= 30; ++i) EXPECT_FALSE(e.Simulate(kStep)) << i;
  EXPECT_FALSE(e.isEmitting());  // duration over
  EXPECT_TRUE(e.isPlaying());    // but still alive
  EXPECT_FALSE(e.isStopped());
  // Born on step 1, the particle has aged 59 steps at step 60 and dies on step 61.
  EXPECT_EQ(StepsUntilStopped(e, 100), 31);
  EXPECT_TRUE(e.isStopped());
  EXPECT_FALSE(e.isPlaying());
  EXPECT_FALSE(e.Simulate(kStep));  // reported once
}

TEST(ParticleEmitter, StopEndsEmissionAndNoticeWaitsForTheLiveParticles) {
  ParticleEmitter e = Bursty(0.2f, true, 0.5f);  // a burst every 12 steps
  e.Play();
  // Twenty steps include the bursts of steps 1 and 13 but not the one due on step 25, and neither
  // particle has reached its 30 steps yet.
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(e.Simulate(kStep));
  ASSERT_EQ(e.particleCount(), 2);  // born on steps 1 and 13
  e.Stop();
  EXPECT_FALSE(e.isPlaying());
  EXPECT_FALSE(e.isEmitting());
  EXPECT_FALSE(e.isStopped());
  // The younger particle (born step 13, lives 30 steps) dies on step 43: 23 steps later.
  EXPECT_EQ(StepsUntilStopped(e, 100), 23);
  EXPECT_TRUE(e.isStopped());
}

TEST(ParticleEmitter, StopWithClearAndStopOfAnIdleSystem) {
  ParticleEmitter e = Bursty(1.0f, true, 5.0f);
  EXPECT_TRUE(e.isStopped());
  e.Stop();  // never played: nothing is due
  EXPECT_EQ(StepsUntilStopped(e, 10), -1);
  e.Play();
  e.Simulate(kStep);
  // Clearing empties the list at once, but the notice still comes out of the next Simulate.
  e.Stop(true);
  EXPECT_EQ(e.particleCount(), 0);
  EXPECT_EQ(StepsUntilStopped(e, 10), 1);
}

TEST(ParticleEmitter, LoopingSystemNeverStopsByItself) {
  // A life of 6 steps ends well before the next burst, so every birth shows as a rise in the
  // count.
  ParticleEmitter e = Bursty(0.25f, true, 0.1f);
  e.Play();
  int births = 0;
  for (int i = 0; i < 600; ++i) {
    int before = e.particleCount();
    EXPECT_FALSE(e.Simulate(kStep));
    if (e.particleCount() > before) ++births;
  }
  EXPECT_EQ(births, 40);  // one burst per 15-step cycle
  EXPECT_TRUE(e.isPlaying());
}

TEST(ParticleEmitter, RateEmitsEvenlyAndRespectsMaxParticles) {
  ParticleEmitter e;
  e.useAutoRandomSeed = false;
  e.main().startLifetime = 100;
  e.emission().rateOverTime = 30;
  e.Play();
  for (int i = 0; i < 60; ++i) e.Simulate(kStep);
  EXPECT_EQ(e.particleCount(), 30);
  // Another second at this rate would bring the count to 60, so the new cap has to hold it at 40.
  e.main().maxParticles = 40;
  for (int i = 0; i < 60; ++i) e.Simulate(kStep);
  EXPECT_EQ(e.particleCount(), 40);
}

TEST(ParticleEmitter, SameSeedSameParticles) {
  // The deduced return type is a value, so the particles are copied out before the emitter goes
  // out of scope.
  auto run = [](std::uint32_t seed) {
    ParticleEmitter e;
    e.useAutoRandomSeed = false;
    e.SetRandomSeed(seed);
    e.main().startSpeed = MinMaxCurve(1, 3);
    e.main().startColor = MinMaxGradient(Color::red(), Color::blue());
    e.shape().shapeType = ParticleSystemShapeType::Circle;
    e.Play();
    for (int i = 0; i < 30; ++i) e.Simulate(kStep);
    return e.particles();
  };
  auto a = run(11), b = run(11), c = run(12);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].startColor, b[i].startColor);
  }
  EXPECT_FALSE(a[0].position == c[0].position);
}

TEST(ParticleEmitter, ColourFadesOverLifetimeAndGravityPulls) {
  ParticleEmitter e = Bursty(10.0f, false, 1.0f);
  e.main().startSpeed = 0;
  e.main().gravityModifier = 1;
  e.main().startColor = Color(1, 0.5f, 0, 1);
  e.colorOverLifetime().enabled = true;
  // White keys leave red and green alone and only fade alpha. After the birth step, 30 more steps
  // are half of the 1 s life, so alpha is 0.5 and green keeps its starting 0.5.
  e.colorOverLifetime().color.keys = {{0, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}};
  e.Play();
  e.Simulate(kStep);
  for (int i = 0; i < 30; ++i) e.Simulate(kStep);
  const Particle& p = e.particles().at(0);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-3);
  EXPECT_NEAR(p.color.g, 0.5f, 1e-6);
  EXPECT_LT(p.position.y, -1.0f);
  EXPECT_LT(p.velocity.y, -4.0f);
}

TEST(ParticleEmitter, SpritesModePicksFramesWithinTheList) {
  ParticleEmitter e;
  e.useAutoRandomSeed = false;
  e.main().startLifetime = 100;
  // Ten steps at this rate give about 100 particles, enough for each of the three frames to turn
  // up.
  e.emission().rateOverTime = 600;
  auto& sheet = e.textureSheetAnimation();
  sheet.enabled = true;
  sheet.mode = ParticleSystemAnimationMode::Sprites;
  sheet.sprites.resize(3);
  sheet.startFrame = MinMaxCurve(0, 2);
  e.Play();
  for (int i = 0; i < 10; ++i) e.Simulate(kStep);
  std::vector<int> seen(3, 0);
  for (const Particle& p : e.particles()) {
    ASSERT_GE(p.frame, 0);
    ASSERT_LT(p.frame, 3);
    ++seen[static_cast<std::size_t>(p.frame)];
  }
  for (int n : seen) EXPECT_GT(n, 0);
  sheet.SetSprite(5, nullptr);  // outside the list: ignored
  EXPECT_EQ(sheet.spriteCount(), 3);
}

TEST(ParticleEmitter, PauseFreezesAndPlayResumes) {
  ParticleEmitter e = Bursty(0.5f, false, 1.0f);
  e.Play();
  e.Simulate(kStep);
  e.Pause();
  EXPECT_FALSE(e.isPlaying());
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(e.Simulate(kStep));
  EXPECT_EQ(e.particleCount(), 1);
  e.Play();
  // The pause used up none of the particle's life: one step ran before it, so the death due on
  // step 61 is 60 steps away.
  EXPECT_EQ(StepsUntilStopped(e, 100), 60);
}
