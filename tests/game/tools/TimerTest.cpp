/*
 * Checks pooled timers frame by frame: when their hooks run, when they return to the pool, and
 * what an outdated handle can still do. Tests create a timer, often inside RunInNextFrame so that
 * its creation frame is known, then advance the world with Run and compare what the hooks
 * recorded. A finished or killed timer's id goes to the next one created, which is how reuse is
 * detected. The last tests cover the object that hosts the coroutines, including its survival of a
 * scene load.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Scripts/Tools/IEnumeratorCenter.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "Scripts/Tools/Timer/TimerSequence.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "game/fixture/WorldFixture.h"

using ToolsByTovik::IEnumeratorCenter;
using ToolsByTovik::Timer::Timer;

namespace {

class TimerTest : public corefw_test::WorldFixture {
 protected:
  // Frame of every hook call, by hook name.
  std::map<std::string, std::vector<int>> calls;
  // The hooks are set through the handle copy `t` but reach the pooled timer behind it, so the
  // returned copy refers to the same hooked timer.
  Timer Hooked(Timer t) {
    t.OnAwake([this] { calls["awake"].push_back(Frame()); })
        .OnStart([this] { calls["start"].push_back(Frame()); })
        .SetCallBack([this] { calls["fire"].push_back(Frame()); })
        .OnDestroy([this] { calls["end"].push_back(Frame()); });
    return t;
  }
};

TEST_F(TimerTest, FrameTable) {
  struct Case { uint16_t frames; int awake, start, fire, end; };
  // Awake and start come one frame after creation, the callback `frames` later, and the end one
  // frame after that: 3 gives f+1, f+1, f+4, f+5. A count of 0 fires in the wake-up frame itself.
  const Case cases[] = {{3, 1, 1, 4, 5}, {0, 1, 1, 1, 2}, {1, 1, 1, 2, 3}};
  for (const auto& c : cases) {
    calls.clear();
    int f = RunInNextFrame([&] { Hooked(Timer::Creator(c.frames, true)); });
    Run(8);
    EXPECT_EQ(calls["awake"], std::vector<int>{f + c.awake}) << c.frames;
    EXPECT_EQ(calls["start"], std::vector<int>{f + c.start}) << c.frames;
    EXPECT_EQ(calls["fire"], std::vector<int>{f + c.fire}) << c.frames;
    EXPECT_EQ(calls["end"], std::vector<int>{f + c.end}) << c.frames;
  }
  // The pool reused one timer for all three.
  EXPECT_EQ(Timer::PoolSize(), 1);
}

TEST_F(TimerTest, SecondsTimerFiresAfterGameTimeAndFreesItself) {
  float startTime = -1, fireTime = -1;
  Timer t;
  int f = RunInNextFrame([&] {
    t = Timer::Creator(0.5f, nullptr)
            .OnStart([&] { startTime = engine::Time::time(); })
            .SetCallBack([&] { fireTime = engine::Time::time(); })
            .SetCallBack([&] { calls["second"].push_back(Frame()); });
  });
  // 40 frames of 1/60 s make about 0.67 s, enough for the 0.5 s timer to fire and be released.
  Run(40);
  EXPECT_GE(fireTime - startTime, 0.5f - 1e-4f);
  EXPECT_LT(fireTime - startTime, 0.5f + 1.0f / 60.0f);
  ASSERT_EQ(calls["second"].size(), 1u);
  EXPECT_GT(calls["second"][0], f + 1);
  EXPECT_FALSE(t.isAlive());
  EXPECT_FALSE(t.myself());
  // `Creator(60, false)` reads the count as seconds; it takes the freed timer.
  Timer again = Timer::Creator(60, false);
  EXPECT_EQ(again.id(), t.id());
  EXPECT_TRUE(again.isAlive());
}

TEST_F(TimerTest, KillBeforeWakeRunsOnlyOnDestroyAndReuseRunsOnce) {
  int fresh = 0;
  RunInNextFrame([&] {
    Timer first = Hooked(Timer::Creator(2, true));
    // Kill frees the timer at once, so `second` takes the same id within this frame. Its awake
    // hook must still run once, not once per creation.
    EXPECT_FALSE(first.Kill());
    Timer second = Timer::Creator(2, true).SetCallBack([&] { ++fresh; }).OnAwake([&] { calls["awake2"].push_back(Frame()); });
    EXPECT_EQ(second.id(), first.id());
  });
  Run(10);
  EXPECT_EQ(calls["end"].size(), 1u);
  EXPECT_TRUE(calls["awake"].empty());
  EXPECT_TRUE(calls["fire"].empty());
  EXPECT_EQ(calls["awake2"].size(), 1u);
  EXPECT_EQ(fresh, 1);
}

TEST_F(TimerTest, StaleHandleDoesNothingAfterReuse) {
  Timer old = Hooked(Timer::Creator(1, true));
  Run(5);
  ASSERT_EQ(calls["fire"].size(), 1u);
  int fired = 0;
  Timer current = Timer::Creator(2, true).SetCallBack([&] { ++fired; });
  ASSERT_EQ(current.id(), old.id());
  EXPECT_FALSE(old.Kill());
  // If the stale handle still worked, this callback would raise `fired` to 101, and the SetEnabled
  // below would leave it at 0.
  EXPECT_FALSE(old.SetCallBack([&] { fired += 100; }));
  old.SetEnabled(false);
  Run(5);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(calls["end"].size(), 1u);
}

TEST_F(TimerTest, KillFromInsideItsOwnCallback) {
  Timer t;
  int after = 0;
  // `t` is captured by reference and the callback runs in a later frame, after the outer
  // assignment; Kill's result then replaces the handle, which tests false at the end.
  t = Timer::Creator(1, true).SetCallBack([&] { t = t.Kill(); }).SetCallBack([&] { ++after; }).OnDestroy([&] {
    calls["end"].push_back(Frame());
  });
  Run(5);
  EXPECT_EQ(after, 1);  // both callbacks of the raise run
  EXPECT_EQ(calls["end"].size(), 1u);
  EXPECT_FALSE(t);
}

TEST_F(TimerTest, SequenceSwitchesTimersOff) {
  auto seq = ToolsByTovik::Timer::TimerSequence::Create();
  int fired = 0;
  Timer t = Timer::Creator(1, true).SetCallBack([&] { ++fired; });
  // Membership in the sequence keeps the timer from firing, and the list still counts it after the
  // timer has been freed.
  seq->Add(t);
  Run(4);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(seq->timerLinklist.GetLength(), 1);
  // It went back to the pool at its wake-up, switched on: the next timer is the same one and runs.
  EXPECT_FALSE(t.isAlive());
  Timer next = Timer::Creator(1, true).SetCallBack([&] { ++fired; });
  EXPECT_EQ(next.id(), t.id());
  Run(4);
  EXPECT_EQ(fired, 1);
}

TEST_F(TimerTest, HostIsMadeOnceAndKept) {
  auto* host = IEnumeratorCenter::Host();
  EXPECT_EQ(IEnumeratorCenter::Host(), host);
  EXPECT_EQ(host->gameObject()->name(), "CoroutineManager");
  EXPECT_EQ(host->gameObject()->scene().name(), "DontDestroyOnLoad");
  IEnumeratorCenter::StopCoroutineTask(nullptr);
}

}  // namespace

namespace {

class HostAcrossScenes : public corefw_test::WorldFixture {};

engine::Coroutine CountFrames(int* frames) {
  for (;;) {
    ++*frames;
    co_await engine::NextFrame{};
  }
}

TEST_F(HostAcrossScenes, RoutinesAndTimersKeepRunningThroughASceneLoad) {
  ASSERT_TRUE(engine::SceneManager::SceneExists("Logo"));
  int frames = 0;
  IEnumeratorCenter::StartCoroutineTask(CountFrames(&frames));
  auto* host = IEnumeratorCenter::Host();
  engine::Ref<engine::GameObject> sceneObject = engine::GameObject::Create("roomObject");
  int fired = 0;
  Timer::Creator(10, true).SetCallBack([&] { ++fired; });
  engine::SceneManager::LoadScene("Logo");
  Run(12);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Logo");
  EXPECT_FALSE(sceneObject);
  EXPECT_EQ(IEnumeratorCenter::Host(), host);
  // CountFrames counts before its first wait, so the 12 frames run give 13.
  EXPECT_EQ(frames, 13);
  EXPECT_EQ(fired, 1);
  int hosts = 0;
  for (auto* h : engine::Object::FindObjectsOfType<ToolsByTovik::InnerCoroutine>()) hosts += h != nullptr;
  EXPECT_EQ(hosts, 1);
}

}  // namespace
