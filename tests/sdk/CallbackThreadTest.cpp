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
    auto id = thread.Post([&] { rec.Add("cancelled"); }, 5.0);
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

#include <future>

#include "sdk/FakeConsent.h"
#include "sdk/FakeMobileAds.h"

namespace {

TEST(CallbackThread, MayBeDestroyedFromItsOwnTask) {
  auto thread = std::make_unique<sdk::CallbackThread>("self");
  std::promise<void> done;
  thread->Post([&] {
    thread.reset();  // the owner goes while this task still runs
    done.set_value();
  });
  EXPECT_EQ(done.get_future().wait_for(std::chrono::seconds(2)), std::future_status::ready);
}

// A callback that drops the last reference to its fake (as when the game replaces an SDK while
// a callback still holds it) destroys the fake on the fake's own thread, after the callback.
TEST(CallbackThread, FakeReleasedFromItsOwnCallbackEndsCleanly) {
  auto consent = std::make_shared<sdk::FakeConsent>();
  sdk::ConsentScript script;
  script.delaySeconds = 0.0;
  consent->SetScript(script);
  std::weak_ptr<sdk::FakeConsent> weak = consent;
  std::shared_ptr<sdk::FakeConsent> callbackRef = consent;
  std::promise<void> go, ran;
  auto goFuture = go.get_future();
  consent->Update({}, [&](auto) {
    goFuture.wait();
    callbackRef.reset();  // the last reference but the running task's own
    ran.set_value();
  });
  consent.reset();
  go.set_value();
  ASSERT_EQ(ran.get_future().wait_for(std::chrono::seconds(2)), std::future_status::ready);
  for (int i = 0; i < 400 && !weak.expired(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(weak.expired());
}

}  // namespace
