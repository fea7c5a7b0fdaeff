/*
 * Pins down when the coroutine scheduler resumes, stops and frees routines. A test starts routines
 * under a host key, drives frames through the fixture and compares the recorded frame numbers or
 * log lines with the expected ones. Start runs a routine to its first suspending await; after that
 * the routine phase or the end-of-frame phase of a later step carries it on. Destruction counters
 * placed in the routines' locals or parameters show when a frame is really freed. The first
 * Frame() of a test is frame 1 and has time 0, which the expected numbers build on.
 */
#include <stdexcept>

#include "engine/log/Log.h"
#include "engine/routine/RoutineFixture.h"

namespace engine::test {
namespace {

// Hosts are identified by address alone: the values of these two ints are never read, they only
// have to be distinct objects.
int g_hostA;
int g_hostB;
const HostKey kHostA = &g_hostA;
const HostKey kHostB = &g_hostB;

// Counts destructions so tests can see a stopped routine's locals go away.
struct Tracker {
  int* count;
  explicit Tracker(int* c) : count(c) {}
  // A copy would add a destruction of its own, so with copying off one count stands for one
  // routine frame.
  Tracker(const Tracker&) = delete;
  ~Tracker() { ++*count; }
};

// Records n + 1 entries: one before the first await, which lands in the frame that calls Start,
// and one per resume. With n = 3 and a start in frame 1 that gives 1, 2, 3, 4.
Coroutine RecordFrames(std::vector<int>* frames, int n) {
  frames->push_back(Time::frameCount());
  for (int i = 0; i < n; ++i) {
    co_await NextFrame{};
    frames->push_back(Time::frameCount());
  }
}

Coroutine WaitSeconds(float s, int* resumedAt) {
  co_await WaitForSeconds{s};
  *resumedAt = Time::frameCount();
}

TEST_F(RoutineTest, FirstStepRunsInsideStart) {
  Frame();
  std::vector<int> frames;
  Coroutine r = CoroutineScheduler::Start(kHostA, RecordFrames(&frames, 3));
  ASSERT_EQ(frames, (std::vector<int>{1}));
  EXPECT_TRUE(r.isRunning());
  // The routine ends in frame 4. Running on to frame 6 shows that nothing is recorded after the
  // end.
  Frames(5);
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(r.isDone());
  EXPECT_FALSE(r.stopped());
  EXPECT_EQ(CoroutineScheduler::CountFor(kHostA), 0u);
}

TEST_F(RoutineTest, NextFrameStartedDuringUpdateResumesNextFrame) {
  std::vector<int> frames;
  Frame();
  // The start happens after the time step but before the routine phase of frame 2. If that same
  // phase already resumed the new routine, the list would begin with 2, 2.
  Frame([&] { CoroutineScheduler::Start(kHostA, RecordFrames(&frames, 3)); });
  Frames(4);
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 5}));
}

struct SecondsCase {
  float seconds;
  float scale;
  int expectedDelay;  // frames after the start frame; -1: never within 600 frames
};

class WaitForSecondsTest : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(WaitForSecondsTest, ResumesInFirstFrameThatReachedTarget) {
  const auto c = GetParam();
  Time::SetTimeScale(c.scale);
  Frame();
  Frame();
  const int start = Time::frameCount();
  int resumedAt = -1;
  CoroutineScheduler::Start(kHostA, WaitSeconds(c.seconds, &resumedAt));
  // The cap ends the loop for the case that never resumes; resumedAt then keeps its -1.
  for (int i = 0; i < 600 && resumedAt < 0; ++i) Frame();
  if (c.expectedDelay < 0) {
    EXPECT_EQ(resumedAt, -1);
  } else {
    EXPECT_EQ(resumedAt - start, c.expectedDelay);
  }
}

// The delay is the number of frames until scaled time has grown by the wait, rounded up and at
// least 1. For 0.02 s, one frame gives 0.0167, which is too little, and two give 0.033, so 2. At
// scale 0.5 a frame adds 1/120 s, so 0.5 s takes 60 frames. At scale 0 a positive wait is never
// reached, while a wait of zero still resumes in the next frame.
INSTANTIATE_TEST_SUITE_P(Table, WaitForSecondsTest,
                         ::testing::Values(SecondsCase{0.0f, 1.0f, 1},        // never the same frame
                                           SecondsCase{-1.0f, 1.0f, 1},
                                           SecondsCase{0.001f, 1.0f, 1},
                                           SecondsCase{1.0f / 60.0f, 1.0f, 1},
                                           SecondsCase{0.02f, 1.0f, 2},
                                           SecondsCase{0.5f, 1.0f, 30},
                                           SecondsCase{3.0f, 1.0f, 180},
                                           SecondsCase{0.5f, 0.5f, 60},
                                           SecondsCase{0.5f, 2.0f, 15},
                                           SecondsCase{0.5f, 0.0f, -1},
                                           SecondsCase{0.0f, 0.0f, 1}));

TEST_F(RoutineTest, WaitForSecondsFollowsTimeScaleChanges) {
  Frame();
  int resumedAt = -1;
  CoroutineScheduler::Start(kHostA, WaitSeconds(0.5f, &resumedAt));  // due at time 0.5
  Frames(15);                                                         // 0.25 s passed
  // Scaled time stands still at 0.25 for the next 100 frames. The remaining 0.25 s then takes 15
  // frames at scale 1, so the routine resumes in frame 131, counted from frame 116.
  Time::SetTimeScale(0.0f);
  Frames(100);
  EXPECT_EQ(resumedAt, -1);
  Time::SetTimeScale(1.0f);
  const int resumeFrom = Time::frameCount();
  for (int i = 0; i < 100 && resumedAt < 0; ++i) Frame();
  EXPECT_EQ(resumedAt - resumeFrom, 15);
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScale) {
  Frame();
  Time::SetTimeScale(0.0f);
  int resumedAt = -1;
  // Inputs are passed as parameters, not captured: parameters are copied into the coroutine frame,
  // while captures stay in the lambda object, which must then outlive the routine.
  auto body = [](int* out) -> Coroutine {
    co_await WaitForSecondsRealtime{0.5f};
    *out = Time::frameCount();
  };
  const int start = Time::frameCount();
  CoroutineScheduler::Start(kHostA, body(&resumedAt));
  // The fixture moves its clock by 1/60 s a frame whatever the time scale is, so 0.5 s of real
  // time passes in 30 frames although scaled time is frozen.
  for (int i = 0; i < 100 && resumedAt < 0; ++i) Frame();
  EXPECT_EQ(resumedAt - start, 30);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheUpdatePhasesOfTheSameFrame) {
  auto body = [](std::vector<std::string>* log) -> Coroutine {
    log->push_back("start " + std::to_string(Time::frameCount()));
    co_await WaitForEndOfFrame{};
    log->push_back("end " + std::to_string(Time::frameCount()));
    // This await is reached inside the end-of-frame phase. It must wait for the phase of the next
    // frame; resuming in the running one would log "end 1" twice.
    co_await WaitForEndOfFrame{};
    log->push_back("end " + std::to_string(Time::frameCount()));
  };
  Frame([&] {
    CoroutineScheduler::Start(kHostA, body(&m_log));
    m_log.push_back("update");
  });
  Frame();
  EXPECT_EQ(m_log, (std::vector<std::string>{"start 1", "update", "end 1", "end 2"}));
}

TEST_F(RoutineTest, WaitUntilTestsAtAwaitThenEveryPhase) {
  bool flag = true;
  int passes = 0;
  auto body = [](bool* f, int* p) -> Coroutine {
    co_await WaitUntil{[f] { return *f; }};  // already true: goes on at once
    ++*p;
    *f = false;
    // The flag was cleared just above, so this condition is false at the await and the routine
    // suspends, which leaves passes at 1 for the next three frames.
    co_await WaitUntil{[f] { return *f; }};
    ++*p;
    co_await WaitWhile{[f] { return *f; }};  // true now: waits while it stays true
    ++*p;
  };
  Frame();
  CoroutineScheduler::Start(kHostA, body(&flag, &passes));
  EXPECT_EQ(passes, 1);
  Frames(3);
  EXPECT_EQ(passes, 1);
  Frame([&] { flag = true; });  // set during the update: resumes in this frame's routine phase
  EXPECT_EQ(passes, 2);
  // WaitWhile was reached in the previous frame with the flag still true, so it suspended.
  // Clearing the flag during this update lets the routine phase of the same frame take the last
  // step.
  Frame([&] { flag = false; });
  EXPECT_EQ(passes, 3);
}

TEST_F(RoutineTest, NestedRoutineRunsInlineAndParentContinuesInSameStep) {
  auto child = [](std::vector<std::string>* log) -> Coroutine {
    log->push_back("child start " + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    log->push_back("child end " + std::to_string(Time::frameCount()));
  };
  auto instant = [](std::vector<std::string>* log) -> Coroutine {
    log->push_back("instant");
    co_return;
  };
  auto parent = [&](std::vector<std::string>* log) -> Coroutine {
    log->push_back("parent start");
    // The child has not been started on its own: awaiting it runs it at once as part of the
    // parent's step, so both starts are logged before Start returns.
    co_await child(log);
    log->push_back("parent after child " + std::to_string(Time::frameCount()));
    // This child never suspends, so the parent passes through it without losing a frame, and four
    // log lines appear in frame 2.
    co_await instant(log);
    log->push_back("parent after instant " + std::to_string(Time::frameCount()));
  };
  Frame();
  Coroutine p = CoroutineScheduler::Start(kHostA, parent(&m_log));
  EXPECT_EQ(m_log, (std::vector<std::string>{"parent start", "child start 1"}));
  Frame();
  EXPECT_EQ(m_log, (std::vector<std::string>{"parent start", "child start 1", "child end 2",
                                             "parent after child 2", "instant", "parent after instant 2"}));
  EXPECT_TRUE(p.isDone());
}

TEST_F(RoutineTest, StoppingParentDestroysNestedChildFrames) {
  int destroyed = 0;
  bool childResumed = false;
  auto child = [](int* d, bool* resumed) -> Coroutine {
    Tracker t(d);
    co_await WaitForSeconds{10.0f};
    *resumed = true;
  };
  auto parent = [&](int* d) -> Coroutine {
    Tracker t(d);
    co_await child(d, &childResumed);
  };
  Frame();
  Coroutine p = CoroutineScheduler::Start(kHostA, parent(&destroyed));
  EXPECT_EQ(destroyed, 0);
  // The scheduler holds the parent suspended on its child. Stopping it has to free both frames,
  // hence two destructions at once, without waiting for the child's 10 seconds.
  CoroutineScheduler::Stop(p);
  EXPECT_EQ(destroyed, 2);
  EXPECT_TRUE(p.stopped());
  // 700 frames are about 11.7 s, longer than the child's wait, so a leftover timer would have
  // fired by now.
  Frames(700);
  EXPECT_FALSE(childResumed);
}

TEST_F(RoutineTest, AwaitingAStartedRoutineWaitsUntilItEnds) {
  auto worker = [](int frames) -> Coroutine {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
  };
  auto waiter = [](Coroutine other, std::vector<int>* at) -> Coroutine {
    // Unlike a nested child, this routine already runs under another host. The waiter only watches
    // it, and goes on whether it finished or was stopped.
    co_await other;
    at->push_back(Time::frameCount());
  };
  Frame();
  std::vector<int> at;
  Coroutine w = CoroutineScheduler::Start(kHostB, worker(3));
  CoroutineScheduler::Start(kHostA, waiter(w, &at));
  // The worker resumes in frames 2, 3 and 4 and ends in the last of them.
  Frames(3);
  EXPECT_EQ(at, (std::vector<int>{4}));  // same frame the awaited one finished in

  Coroutine endless = CoroutineScheduler::Start(kHostB, worker(1000));
  CoroutineScheduler::Start(kHostA, waiter(endless, &at));
  Frame();
  // This comes after the phases of frame 5, so the waiter cannot notice before frame 6. The size
  // check shows that stopping does not resume it directly.
  CoroutineScheduler::StopAllFor(kHostB);  // stopped from outside: waiter goes on in the next phase
  EXPECT_EQ(at.size(), 1u);
  Frame();
  EXPECT_EQ(at, (std::vector<int>{4, 6}));
}

struct ManualOperation : AsyncOperation {
  void Finish() { Complete(); }
  void Advance(float p) { SetProgress(p); }
};

TEST_F(RoutineTest, AwaitingAsyncOperation) {
  auto op = std::make_shared<ManualOperation>();
  std::weak_ptr<ManualOperation> weak = op;
  int resumedAt = -1;
  auto body = [](std::shared_ptr<ManualOperation> o, int* at) -> Coroutine {
    co_await o;
    *at = Time::frameCount();
  };
  Frame();
  CoroutineScheduler::Start(kHostA, body(op, &resumedAt));
  op->Advance(0.5f);
  op.reset();  // the waiting routine keeps it alive
  ASSERT_FALSE(weak.expired());
  Frames(2);
  EXPECT_EQ(resumedAt, -1);
  Frame([&] { weak.lock()->Finish(); });
  EXPECT_EQ(resumedAt, 4);
  // The lock taken in the update was a temporary and the routine's frame is gone, so no owner is
  // left once the routine has finished.
  EXPECT_TRUE(weak.expired());

  ManualOperation done;
  done.Finish();
  auto immediate = [](ManualOperation* o, int* at) -> Coroutine {
    co_await *o;
    *at = 100;
  };
  // The operation is complete before it is awaited, so the await does not suspend and the value is
  // set before Start returns.
  CoroutineScheduler::Start(kHostA, immediate(&done, &resumedAt));
  EXPECT_EQ(resumedAt, 100);
}

TEST_F(RoutineTest, AsyncOperationCompletionCallbacksRunInOrderOnce) {
  ManualOperation op;
  std::vector<int> calls;
  op.AddCompleted([&](AsyncOperation&) { calls.push_back(1); });
  op.AddCompleted([&](AsyncOperation&) { calls.push_back(2); });
  op.Finish();
  // A second completion must not call the callbacks again.
  op.Finish();
  // Added after completion, so it is called right away, with the operation already reporting done.
  op.AddCompleted([&](AsyncOperation& o) { calls.push_back(o.isDone() ? 3 : -3); });
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
  EXPECT_FLOAT_EQ(op.progress(), 1.0f);
}

TEST_F(RoutineTest, StopFromInsideItselfRunsToNextAwaitThenDestroysFrame) {
  int destroyed = 0;
  Coroutine self;
  auto body = [](Coroutine* me, int* d, std::vector<std::string>* log) -> Coroutine {
    Tracker t(d);
    co_await NextFrame{};
    // The routine is executing here, so its frame cannot be destroyed yet. Stop takes effect at
    // the next await, which is why "after stop" is still logged.
    CoroutineScheduler::Stop(*me);
    log->push_back("after stop");
    co_await NextFrame{};
    log->push_back("never");
  };
  Frame();
  // Assigning the handle after Start is early enough: the body reads it only once it is resumed in
  // frame 2.
  self = CoroutineScheduler::Start(kHostA, body(&self, &destroyed, &m_log));
  Frame();
  EXPECT_EQ(m_log, (std::vector<std::string>{"after stop"}));
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(self.stopped());
  Frames(3);
  EXPECT_EQ(m_log.size(), 1u);
}

TEST_F(RoutineTest, RoutineStopsAnotherAndItsHostsRoutines) {
  int destroyed = 0;
  auto victim = [](int* d) -> Coroutine {
    Tracker t(d);
    for (;;) co_await NextFrame{};
  };
  auto killer = [](Coroutine target) -> Coroutine {
    co_await NextFrame{};
    CoroutineScheduler::Stop(target);
    CoroutineScheduler::StopAllFor(kHostB);
  };
  Frame();
  Coroutine v1 = CoroutineScheduler::Start(kHostA, victim(&destroyed));
  CoroutineScheduler::Start(kHostB, victim(&destroyed));
  CoroutineScheduler::Start(kHostB, victim(&destroyed));
  // The killer runs under the same host as its first victim. Host A drops to zero because v1 is
  // stopped and the killer itself finishes in that step.
  CoroutineScheduler::Start(kHostA, killer(v1));
  EXPECT_EQ(CoroutineScheduler::CountFor(kHostB), 2u);
  Frame();
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(CoroutineScheduler::CountFor(kHostA), 0u);
  EXPECT_EQ(CoroutineScheduler::CountFor(kHostB), 0u);
}

TEST_F(RoutineTest, StopRulesForHandles) {
  auto forever = []() -> Coroutine {
    for (;;) co_await NextFrame{};
  };
  Frame();
  Coroutine r = CoroutineScheduler::Start(kHostA, forever());
  CoroutineScheduler::Stop(kHostB, r);  // not its host: ignored
  EXPECT_TRUE(r.isRunning());
  CoroutineScheduler::Stop(kHostA, r);
  EXPECT_TRUE(r.isDone());
  CoroutineScheduler::Stop(r);  // already ended
  CoroutineScheduler::Stop(Coroutine{});
  Coroutine never = forever();  // not started: stopping does nothing, dropping frees it
  CoroutineScheduler::Stop(never);
  EXPECT_FALSE(never.started());
  EXPECT_EQ(CoroutineScheduler::RunningCount(), 0u);
}

TEST_F(RoutineTest, UnstartedRoutineIsFreedWithItsLastHandle) {
  int destroyed = 0;
  // The body never runs, but the tracker sits in a parameter and so belongs to the coroutine
  // frame. Its destruction shows that the frame was freed.
  auto body = [](std::shared_ptr<Tracker> t) -> Coroutine { co_return; };
  {
    Coroutine c = body(std::make_shared<Tracker>(&destroyed));
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEnds) {
  std::vector<std::string> errors;
  int sink = Log::AddSink([&](LogLevel level, std::string_view msg) {
    if (level == LogLevel::Error) errors.emplace_back(msg);
  });
  auto body = []() -> Coroutine {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  };
  Frame();
  Coroutine r = CoroutineScheduler::Start(kHostA, body());
  // The exception is thrown in this frame's routine phase. It must not leave Frame(); it becomes
  // one error message holding the exception's text.
  Frame();
  // The sink refers to a local vector, so it is removed before an ASSERT can leave the test early.
  Log::RemoveSink(sink);
  EXPECT_TRUE(r.isDone());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(RoutineTest, StartingTwiceIsRefused) {
  std::vector<int> frames;
  Frame();
  Coroutine r = CoroutineScheduler::Start(kHostA, RecordFrames(&frames, 2));
  Log::SetEnabled(false);
  // The refused call gives back the same handle, keeps the first host and does not run the body
  // again, so frames still holds a single entry.
  Coroutine again = CoroutineScheduler::Start(kHostB, r);
  Log::SetEnabled(true);
  EXPECT_EQ(again, r);
  EXPECT_EQ(r.host(), kHostA);
  EXPECT_EQ(frames.size(), 1u);
}

// The pooled-timer pattern: a wake-up routine waits a frame, then starts the body routine
// from inside the routine phase; the body's waits count from that frame.
TEST_F(RoutineTest, RoutineStartedInsideTheRoutinePhaseWaitsFromThatFrame) {
  auto body = [](int frames, std::vector<std::string>* log) -> Coroutine {
    log->push_back("start " + std::to_string(Time::frameCount()));
    for (int n = frames; n > 0; --n) co_await NextFrame{};
    log->push_back("fire " + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    log->push_back("end " + std::to_string(Time::frameCount()));
  };
  auto wake = [&body](std::vector<std::string>* log) -> Coroutine {
    co_await NextFrame{};
    log->push_back("awake " + std::to_string(Time::frameCount()));
    // The body starts in the middle of frame 2's routine phase and must not be resumed by that
    // phase. Its three waits end in frames 3, 4 and 5, so it fires in frame 5.
    CoroutineScheduler::Start(kHostA, body(3, log));
  };
  Frame();  // frame 1: created
  CoroutineScheduler::Start(kHostA, wake(&m_log));
  Frames(6);
  EXPECT_EQ(m_log, (std::vector<std::string>{"awake 2", "start 2", "fire 5", "end 6"}));
}

TEST_F(RoutineTest, ResetFromInsideARoutineEndsThePhaseSafely) {
  int destroyed = 0;
  auto resetter = []() -> Coroutine {
    co_await NextFrame{};
    CoroutineScheduler::Reset();
    co_await NextFrame{};
  };
  auto waiter = [](int* d) -> Coroutine {
    Tracker t(d);
    for (;;) co_await NextFrame{};
  };
  Frame();
  // Started first, the resetter is resumed ahead of the five waiters. Reset therefore removes
  // routines that the running phase has not reached yet, and the phase must not touch them
  // afterwards.
  CoroutineScheduler::Start(kHostA, resetter());
  for (int i = 0; i < 5; ++i) CoroutineScheduler::Start(kHostB, waiter(&destroyed));
  Frame();
  EXPECT_EQ(destroyed, 5);
  EXPECT_EQ(CoroutineScheduler::RunningCount(), 0u);
  Frames(2);
}

TEST_F(RoutineTest, ResumeOrderFollowsSuspensionOrder) {
  auto body = [](int id, std::vector<std::string>* log) -> Coroutine {
    for (int i = 0; i < 2; ++i) {
      co_await NextFrame{};
      log->push_back(std::to_string(id));
    }
  };
  Frame();
  // Routines that suspend in the order 0, 1, 2 resume in that order, and as they suspend again in
  // turn, the next frame repeats it.
  for (int id = 0; id < 3; ++id) CoroutineScheduler::Start(kHostA, body(id, &m_log));
  Frames(2);
  EXPECT_EQ(m_log, (std::vector<std::string>{"0", "1", "2", "0", "1", "2"}));
}

}  // namespace
}  // namespace engine::test
