/*
 * Pins down the order of work inside one frame. Hooks and small behaviours append words to a
 * shared list or raise counters, the test steps frames by hand, and the result is compared with
 * the expected sequence. Covered are phases and priorities, hooks that change the hook list while
 * it runs, hooks that throw, and the clock together with work posted to the main thread.
 */
#include "KernelFixture.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/time/Time.h"

namespace engine::test {
namespace {

class FrameLoopTest : public KernelTest {};

TEST_F(FrameLoopTest, PhasesRunInOrderAndByPriority) {
  Strings order;
  // Registered out of phase order on purpose, so the expected order cannot come from registration.
  // Within Input, -5 runs before 5, and the two hooks at 5 keep the order in which they were
  // added.
  FrameLoop::Register(FramePhase::Render, 0, [&] { order.push_back("render"); });
  FrameLoop::Register(FramePhase::Physics, 0, [&] { order.push_back("physics"); });
  FrameLoop::Register(FramePhase::Input, 5, [&] { order.push_back("input5"); });
  FrameLoop::Register(FramePhase::Input, -5, [&] { order.push_back("input-5"); });
  FrameLoop::Register(FramePhase::Input, 5, [&] { order.push_back("input5b"); });
  FrameLoop::Register(FramePhase::Tweens, 0, [&] { order.push_back("tweens"); });
  FrameLoop::Register(FramePhase::EndOfFrame, 10, [&] { order.push_back("end"); });
  FrameLoop::Register(FramePhase::Destroy, 10, [&] { order.push_back("destroy"); });
  struct Probe : Behaviour {
    Strings* order = nullptr;
    void Start() override { order->push_back("start"); }
    void Update() override { order->push_back("update"); }
    void LateUpdate() override { order->push_back("late"); }
  };
  // The pointer is set after AddComponent returns, which is early enough because Start waits for
  // the next frame.
  GameObject::Create("P")->AddComponent<Probe>()->order = &order;
  Frame();
  EXPECT_EQ(order, (Strings{"input-5", "input5", "input5b", "start", "update", "tweens", "physics", "late", "render",
                            "end", "destroy"}));
}

TEST_F(FrameLoopTest, HooksAddedDuringAFrameRunNextFrameAndRemovedOnesStopAtOnce) {
  int added = 0, late = 0;
  // Declared before the hook that captures it by reference; it gets its real id below, before the
  // first frame runs.
  int lateId = 0;
  bool registered = false;
  FrameLoop::Register(FramePhase::Input, 0, [&] {
    // Without this flag the second frame would register another counter hook.
    if (!registered) {
      registered = true;
      FrameLoop::Register(FramePhase::Input, -1, [&] { ++added; });
    }
    FrameLoop::Unregister(lateId);
  });
  lateId = FrameLoop::Register(FramePhase::Physics, 0, [&] { ++late; });
  Frame();
  EXPECT_EQ(added, 0);
  EXPECT_EQ(late, 0);  // removed earlier in the same frame
  Frame();
  EXPECT_EQ(added, 1);
  EXPECT_GE(FrameLoop::frameCount(), 2);
}

TEST_F(FrameLoopTest, AThrowingHookDoesNotStopTheFrame) {
  int after = 0;
  // The last argument is the hook's name, which must appear in the log so that the failing hook
  // can be found.
  FrameLoop::Register(FramePhase::Input, 0, [] { throw std::runtime_error("sensor"); }, "broken");
  FrameLoop::Register(FramePhase::Input, 1, [&] { ++after; });
  Frames(2);
  EXPECT_EQ(after, 2);
  EXPECT_TRUE(Logged("broken"));
}

TEST_F(FrameLoopTest, TimeAdvancesByTheFixedStepAndQueuedWorkDrainsAfterUpdate) {
  Strings order;
  struct Poster : Behaviour {
    Strings* order = nullptr;
    void Update() override {
      order->push_back("update");
      // Copies the pointer and not this, so the posted job does not depend on the behaviour.
      MainThreadQueue::Post([o = order] { o->push_back("posted"); });
    }
    void LateUpdate() override { order->push_back("late"); }
  };
  GameObject::Create("P")->AddComponent<Poster>()->order = &order;
  Frames(60);
  // The first frame starts at 0, so frame n starts at (n - 1) / 60.
  EXPECT_NEAR(Time::time(), 59.0 / 60.0, 1e-6);  // time at the start of frame 60
  EXPECT_EQ(Time::frameCount(), 60);
  // Sixty frames add 180 entries; the first three show the order within one frame.
  order.resize(3);
  EXPECT_EQ(order, (Strings{"update", "posted", "late"}));
}

}  // namespace
}  // namespace engine::test
