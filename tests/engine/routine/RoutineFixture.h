#pragma once
// Drives Time and the routine phases the way the frame loop does, one frame per Frame().
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/routine/Coroutine.h"
#include "engine/time/Time.h"

namespace engine::test {

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CoroutineScheduler::Reset();
    Time::SetRealtimeClock([this] { return m_clock; });
    Time::Reset();
  }
  void TearDown() override {
    CoroutineScheduler::Reset();
    Time::SetRealtimeClock(nullptr);
    Time::Reset();
  }

  // One frame: time step, every-frame work, routines after the update, end of frame.
  void Frame(const std::function<void()>& update = {}) {
    m_clock += 1.0 / 60.0;
    Time::BeginFrame(1.0f / 60.0f);
    if (update) update();
    CoroutineScheduler::RunAfterUpdate();
    CoroutineScheduler::RunEndOfFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  double m_clock = 0.0;
  std::vector<std::string> m_log;
};

}  // namespace engine::test
