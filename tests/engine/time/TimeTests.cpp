/*
 * Checks the static frame clock in its two modes: fixed steps of 1/60 s and real deltas with a
 * clamp. BeginFrame advances the state, and the reported times belong to the start of a frame, so
 * frame n has time (n - 1) / 60 at scale 1. The fixture injects a clock it can move by hand, then
 * resets Time around a test.
 */
#include <gtest/gtest.h>

#include "engine/time/Time.h"

namespace engine {
namespace {

class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::SetRealtimeClock([this] { return m_clock; });
    Time::Reset();
  }
  void TearDown() override {
    Time::SetRealtimeClock(nullptr);
    Time::Reset();
  }
  // Starting away from zero shows that realtimeSinceStartup measures from an origin and does not
  // return the raw clock.
  double m_clock = 100.0;
};

TEST_F(TimeTest, FixedStepIgnoresRealDeltaAndScaleOnlyTouchesScaledTime) {
  EXPECT_EQ(Time::frameCount(), 0);
  Time::BeginFrame(5.0f);
  EXPECT_EQ(Time::frameCount(), 1);
  EXPECT_FLOAT_EQ(Time::time(), 0.0f);  // times are those of the frame's start
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);
  for (int i = 0; i < 59; ++i) Time::BeginFrame(5.0f);
  EXPECT_NEAR(Time::timeAsDouble(), 59.0 / 60.0, 1e-12);
  // The scale applies to the coming step: unscaled time moves on to 60/60 while scaled time stays
  // at 59/60.
  Time::SetTimeScale(0.0f);
  Time::BeginFrame(0.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
  EXPECT_NEAR(Time::unscaledTimeAsDouble(), 1.0, 1e-12);
  EXPECT_NEAR(Time::timeAsDouble(), 59.0 / 60.0, 1e-12);
  Time::SetTimeScale(2.0f);
  Time::BeginFrame(0.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 2.0f / 60.0f);
  Time::SetTimeScale(-1.0f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(TimeTest, ThousandsOfStepsDoNotDrift) {
  // The first frame is at time 0, so 36001 calls make 36000 steps, which is 600 s.
  for (int i = 0; i <= 36000; ++i) Time::BeginFrame(0.0f);
  EXPECT_NEAR(Time::timeAsDouble(), 600.0, 1e-9);
}

TEST_F(TimeTest, RealClockModeClampsStallsAndRealtimeReadsTheClock) {
  Time::SetFixedStep(false);
  EXPECT_FALSE(Time::fixedStepMode());
  Time::BeginFrame(0.01f);
  Time::BeginFrame(0.02f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
  Time::BeginFrame(10.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
  Time::BeginFrame(-1.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);

  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.0f);
  m_clock += 2.5;
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 2.5f);  // independent of frames
}

TEST_F(TimeTest, TimeSinceLevelLoadCountsFromTheMark) {
  // 31 frames put the mark at 0.5 s; 30 more bring time to 1.0.
  for (int i = 0; i < 31; ++i) Time::BeginFrame(0.0f);
  Time::MarkLevelLoaded();
  EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
  for (int i = 0; i < 30; ++i) Time::BeginFrame(0.0f);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5f, 1e-6f);
  EXPECT_NEAR(Time::time(), 1.0f, 1e-6f);
}

TEST(TimeClockTest, FixedStepRealtimeFollowsFramesUnlessAClockIsInjected) {
  Time::SetRealtimeClock(nullptr);
  Time::Reset();
  for (int i = 0; i < 61; ++i) Time::BeginFrame(0.0f);
  EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 1.0, 1e-9);
  Time::SetFixedStep(false);
  EXPECT_LT(Time::realtimeSinceStartupAsDouble(), 0.5);  // the steady clock since Reset
  Time::Reset();
}

}  // namespace
}  // namespace engine
