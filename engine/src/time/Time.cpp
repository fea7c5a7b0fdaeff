#include "engine/time/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {
namespace {

double SteadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Times are kept in double so that thousands of 1/60 s steps add up without drifting past
// the frame a wait is due in; the float readers round once.
struct TimeState {
  double time = 0.0;
  double unscaledTime = 0.0;
  double deltaTime = 0.0;
  double levelLoadTime = 0.0;
  double unscaledDeltaTime = 0.0;
  int frameCount = 0;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  bool fixedStep = true;
  double step = 1.0 / 60.0;
  Time::Clock clock;
  double clockOrigin = 0.0;
};

TimeState& S() {
  static TimeState s = [] {
    TimeState t;
    t.clockOrigin = SteadyNow();
    return t;
  }();
  return s;
}

double ClockNow() {
  auto& s = S();
  return s.clock ? s.clock() : SteadyNow();
}

}  // namespace

float Time::deltaTime() { return static_cast<float>(S().deltaTime); }
float Time::time() { return static_cast<float>(S().time); }
double Time::timeAsDouble() { return S().time; }
float Time::timeSinceLevelLoad() { return static_cast<float>(S().time - S().levelLoadTime); }
void Time::MarkLevelLoaded() { S().levelLoadTime = S().time; }
float Time::unscaledDeltaTime() { return static_cast<float>(S().unscaledDeltaTime); }
float Time::unscaledTime() { return static_cast<float>(S().unscaledTime); }
double Time::unscaledTimeAsDouble() { return S().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() {
  auto& s = S();
  // Fixed-step runs are simulations: their "real" time is the frame clock, so runs repeat
  // exactly. An injected clock always wins.
  if (s.fixedStep && !s.clock) return s.unscaledTime;
  return ClockNow() - s.clockOrigin;
}
int Time::frameCount() { return S().frameCount; }

float Time::timeScale() { return S().timeScale; }
void Time::SetTimeScale(float scale) { S().timeScale = scale > 0.0f ? scale : 0.0f; }

float Time::maximumDeltaTime() { return S().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { S().maximumDeltaTime = std::max(seconds, 0.0f); }

void Time::SetFixedStep(bool enabled, float step) {
  auto& s = S();
  s.fixedStep = enabled;
  if (step > 0.0f) {
    // A float cannot hold 1/60; take the exact reciprocal of a whole frame rate when meant.
    double d = step;
    const double rate = std::round(1.0 / d);
    if (rate >= 1.0 && std::fabs(1.0 / rate - d) < 1e-7) d = 1.0 / rate;
    s.step = d;
  }
}
bool Time::fixedStepMode() { return S().fixedStep; }
float Time::fixedStep() { return static_cast<float>(S().step); }

void Time::BeginFrame(float realDelta) {
  auto& s = S();
  double unscaled;
  if (s.fixedStep) {
    unscaled = s.step;
  } else {
    unscaled = std::clamp(static_cast<double>(realDelta), 0.0, static_cast<double>(s.maximumDeltaTime));
  }
  // Times describe the start of the frame, so the first frame reads 0.
  if (s.frameCount > 0) {
    s.unscaledDeltaTime = unscaled;
    s.deltaTime = unscaled * s.timeScale;
    s.unscaledTime += s.unscaledDeltaTime;
    s.time += s.deltaTime;
  } else {
    s.unscaledDeltaTime = unscaled;
    s.deltaTime = unscaled * s.timeScale;
  }
  ++s.frameCount;
}

void Time::SetRealtimeClock(Clock clock) {
  auto& s = S();
  s.clock = std::move(clock);
  s.clockOrigin = ClockNow();
}

void Time::Reset() {
  auto& s = S();
  Clock clock = std::move(s.clock);
  s = TimeState{};
  s.clock = std::move(clock);
  s.clockOrigin = ClockNow();
}

}  // namespace engine
