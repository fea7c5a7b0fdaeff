/*
 * Checks that a coroutine started by a Behaviour ends with its host, both when the object is
 * deactivated and when it is destroyed. Blinker's Start launches an endless loop, and a counter
 * object held in that loop reports when the coroutine frame goes away. The world and the loop
 * hooks are static state, so the fixture resets them before and after a test.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/routine/Coroutine.h"

namespace engine {
namespace {

struct Counter {
  int* destroyed;
  ~Counter() { ++*destroyed; }
};

class Blinker : public Behaviour {
 public:
  int ticks = 0;
  int destroyed = 0;
  Coroutine Loop() {
    // The loop never returns, so this destructor can run only when the suspended frame is
    // destroyed.
    Counter c{&destroyed};
    for (;;) {
      co_await NextFrame{};
      ++ticks;
    }
  }

 protected:
  void Start() override { StartCoroutine(Loop()); }
};

class BehaviourRoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::ResetWorld();
    FrameLoop::ClearHooks();
  }
  void TearDown() override {
    Application::ResetWorld();
    FrameLoop::ClearHooks();
  }
};

TEST_F(BehaviourRoutineTest, RoutinesEndWithTheirHost) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  auto* ba = a->AddComponent<Blinker>();
  auto* bb = b->AddComponent<Blinker>();
  FrameLoop::RunFrames(4);
  EXPECT_EQ(ba->ticks, 3);  // started in frame 1, resumed in 2, 3, 4
  EXPECT_EQ(CoroutineScheduler::CountFor(ba), 1u);

  a->SetActive(false);
  EXPECT_EQ(CoroutineScheduler::CountFor(ba), 0u);
  EXPECT_EQ(ba->destroyed, 1);

  int* bDestroyed = &bb->destroyed;
  int before = *bDestroyed;
  Object::Destroy(b);
  EXPECT_EQ(*bDestroyed, before + 1);  // the frame is destroyed at once, locals included
  FrameLoop::RunFrames(2);
  EXPECT_EQ(CoroutineScheduler::RunningCount(), 0u);
}

}  // namespace
}  // namespace engine
