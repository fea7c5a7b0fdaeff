// Cost of one frame's routine phase with 10,000 routines alive.
#include <benchmark/benchmark.h>

#include "engine/routine/Coroutine.h"
#include "engine/time/Time.h"

namespace {

// Measures one frame of the coroutine scheduler with routines that sleep, poll a condition, resume
// every frame, or are started just before it. Each benchmark resets the scheduler and the clock,
// starts its routines with the address of g_host as their host, and times Frame. The scheduler is
// shared static state and some routines point at a benchmark's locals, so each benchmark resets it
// again before returning.
int g_host;

// At 1/60 s a frame this wait needs 60 billion frames, so it does not end during a run.
engine::Coroutine LongWait() { co_await engine::WaitForSeconds{1.0e9f}; }

engine::Coroutine EveryFrame(long* counter) {
  for (;;) {
    co_await engine::NextFrame{};
    ++*counter;
  }
}

// The lambda copies the pointer, not the bool, so each check reads the caller's current value.
engine::Coroutine Until(const bool* flag) { co_await engine::WaitUntil{[flag] { return *flag; }}; }

void Frame() {
  // The clock moves first, so waits are judged against the new frame's time.
  engine::Time::BeginFrame(1.0f / 60.0f);
  engine::CoroutineScheduler::RunAfterUpdate();
  engine::CoroutineScheduler::RunEndOfFrame();
}

void BM_WaitingForSeconds(benchmark::State& state) {
  engine::CoroutineScheduler::Reset();
  engine::Time::Reset();
  for (int64_t i = 0; i < state.range(0); ++i) engine::CoroutineScheduler::Start(&g_host, LongWait());
  for (auto _ : state) Frame();
  state.counters["routines"] = static_cast<double>(engine::CoroutineScheduler::RunningCount());
  engine::CoroutineScheduler::Reset();
}
BENCHMARK(BM_WaitingForSeconds)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_WaitingUntil(benchmark::State& state) {
  engine::CoroutineScheduler::Reset();
  engine::Time::Reset();
  bool flag = false;
  for (int64_t i = 0; i < state.range(0); ++i) engine::CoroutineScheduler::Start(&g_host, Until(&flag));
  for (auto _ : state) Frame();
  engine::CoroutineScheduler::Reset();
}
BENCHMARK(BM_WaitingUntil)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ResumedEveryFrame(benchmark::State& state) {
  engine::CoroutineScheduler::Reset();
  engine::Time::Reset();
  long counter = 0;
  for (int64_t i = 0; i < state.range(0); ++i) engine::CoroutineScheduler::Start(&g_host, EveryFrame(&counter));
  for (auto _ : state) Frame();
  benchmark::DoNotOptimize(counter);
  state.counters["resumes/frame"] = static_cast<double>(state.range(0));
  engine::CoroutineScheduler::Reset();
}
BENCHMARK(BM_ResumedEveryFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StartAndFinish(benchmark::State& state) {
  engine::CoroutineScheduler::Reset();
  engine::Time::Reset();
  long counter = 0;
  // The counter is a parameter, not a capture: parameters are copied into the coroutine's own
  // frame, while captures stay in the lambda object.
  auto once = [](long* c) -> engine::Coroutine {
    co_await engine::NextFrame{};
    ++*c;
  };
  for (auto _ : state) {
    // Starting the 1000 routines is part of the measured time.
    for (int i = 0; i < 1000; ++i) engine::CoroutineScheduler::Start(&g_host, once(&counter));
    Frame();
  }
  benchmark::DoNotOptimize(counter);
  engine::CoroutineScheduler::Reset();
}
BENCHMARK(BM_StartAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace

