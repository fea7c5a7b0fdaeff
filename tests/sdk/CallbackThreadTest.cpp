#include <gtest/gtest.h>

#include "SdkTestSupport.h"
#include "sdk/CallbackThread.h"
#include "sdk/Event.h"

namespace {

TEST(CallbackThread, RunsByDueTimeThenPostingOrderOnItsOwnThread) {
  sdk::CallbackThread thread("test");
  sdktest::Recorder rec;
  thread.Post([&] { rec.Add("late"); }, 0.03);
  thread.Post([&] { rec.Add("first"); });
  thread.Post([&] { rec.Add("second"); });
  ASSERT_TRUE(thread.WaitIdle());
  EXPECT_EQ(rec.Items(), (std::vector<std::string>{"first", "second", "late"}));
  for (auto id : rec.Threads()) {
    EXPECT_EQ(id, thread.id());
    EXPECT_NE(id, std::this_thread::get_id());
  }
}

TEST(CallbackThread, CancelDropsAWaitingTaskAndStopDropsTheRest) {
  sdktest::Recorder rec;
  {
    sdk::CallbackThread thread("test");
    auto id = thread.Post([&] { rec.Add("cancelled"); }, 0.01);
    EXPECT_TRUE(thread.Cancel(id));
    EXPECT_FALSE(thread.Cancel(id));
    thread.Post([&] { rec.Add("never"); }, 10.0);
    // A task may post to its own thread.
    thread.Post([&] { thread.Post([&] { rec.Add("chained"); }); });
    ASSERT_TRUE(rec.WaitCount(1));
    thread.Stop();
    EXPECT_EQ(thread.Post([&] { rec.Add("after stop"); }), 0u);
  }
  EXPECT_EQ(rec.Items(), (std::vector<std::string>{"chained"}));
}

TEST(Event, HandlersAddedDuringInvokeRunFromTheNextInvoke) {
  sdk::Event<int> event;
  std::vector<int> seen;
  int lateId = 0;
  int firstId = event.Add([&](int v) {
    seen.push_back(v);
    if (!lateId) lateId = event.Add([&](int w) { seen.push_back(100 + w); });
  });
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 102}));
  EXPECT_TRUE(event.Remove(firstId));
  EXPECT_FALSE(event.Remove(firstId));
  EXPECT_EQ(event.Add(nullptr), 0);
  event.Invoke(3);
  EXPECT_EQ(seen.back(), 103);
}

}  // namespace
