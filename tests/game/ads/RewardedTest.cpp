/*
 * Drives the rewarded-ad singleton against fake ad, analytics and alert backends and checks what
 * the caller's callback receives. A test scripts how the next ad behaves, lets the pool load,
 * calls ShowAds and then steps the pending work by hand. Everything observed lands in one ordered
 * list, so a single comparison checks both the result and its place among the mute and free notes.
 * The singleton outlives a round, so the looping tests reset it and clear the recorders each time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AdmobExtension/AdMobRewardedAds.h"
#include "AdmobExtension/MyConst.h"
#include "Alert/MyAlert.h"
#include "Scripts/Manager/FirbaseManager.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "game/ads/AdsFixture.h"
#include "sdk/FakeAlertPlugin.h"
#include "sdk/FakeAnalytics.h"

namespace {

class RewardedTest : public ads_test::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    analytics = std::make_shared<sdk::FakeAnalytics>();
    sdk::SetAnalytics(analytics);
    alert = std::make_shared<sdk::FakeAlertPlugin>();
    sdk::SetAlertPlugin(alert);
    // The shared analytics facade sends once its (process-wide) dependency check is done.
    auto* firebase = Rindle::Manager::FirbaseManager::Instance();
    // Sleeps at most 400 times 5 ms, about 2 s, so a check that never finishes fails the assertion
    // below instead of hanging the run.
    for (int i = 0; i < 400 && !firebase->isFirebaseInit(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(firebase->isFirebaseInit());
  }
  void TearDown() override {
    alert->WaitIdle();
    AdsFixture::TearDown();
  }
  // The show script is registered before the pool of one is created, and the load gets its settle
  // and frame here, so the caller can show straight away.
  AdMobRewardedAds* Ready(sdk::ShowScript show) {
    ads->ScriptShow(MyConst::MyGameId.Ad_video, show);
    AdMobRewardedAds* rewarded = AdMobRewardedAds::Instance();
    rewarded->InitRewardAds(1);
    Settle();
    Run(1);
    return rewarded;
  }
  // Writes the callback's argument into the shared order list, so a missing, repeated or misplaced
  // call changes the whole sequence.
  CallBack1<bool> Record() {
    return [this](bool r) { Note(std::string("call:") + (r ? "true" : "false")); };
  }
  std::vector<std::string> Events() { return analytics->recorder().Names(); }

  std::shared_ptr<sdk::FakeAnalytics> analytics;
  std::shared_ptr<sdk::FakeAlertPlugin> alert;
};

TEST_F(RewardedTest, WatchedToTheEndRewardsOnceBeforeTheClose) {
  sdk::ShowScript show;
  show.earnReward = true;
  show.rewardAfterSeconds = 0.0;
  AdMobRewardedAds* rewarded = Ready(show);
  rewarded->ShowAds(Record());
  EXPECT_EQ(Events(), std::vector<std::string>{"播放激励视频"});
  Settle();  // opened, then the reward; the ad is still up
  // Proves that the ad is still on screen, so the callback checked next cannot have come from the
  // close.
  ASSERT_TRUE(ads->CurrentFullScreenAd().has_value());
  Run(1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"mute", "free", "call:true"}));
  ASSERT_TRUE(ads->Dismiss());
  Settle();
  Run(2);  // the close releases an empty queue
  EXPECT_EQ(Order(), (std::vector<std::string>{"mute", "free", "call:true"}));
  EXPECT_FALSE(rewarded->isReward());
  // After the close the pool holds a replacement.
  EXPECT_EQ(ads->calls().Count("LoadRewarded"), 2u);
  EXPECT_EQ(rewarded->rewardedAds().size(), 1u);
}

TEST_F(RewardedTest, ClosedEarlyOrFailedPassesFalseAndSkipsThePlainForm) {
  struct Case {
    const char* name;
    bool failToShow;
    size_t slotsAfter;  // a failure leaves the pool one short
  };
  for (const Case c : {Case{"closed early", false, 1}, Case{"failed to show", true, 0}}) {
    SCOPED_TRACE(c.name);
    // The second round must not inherit the first round's pool, notes or load counts.
    Reset();
    order.clear();
    ads->calls().Clear();
    sdk::ShowScript show;
    show.failToShow = c.failToShow;
    show.earnReward = false;
    AdMobRewardedAds* rewarded = Ready(show);
    rewarded->ShowAds(Record());
    Settle();
    // A failed show puts no ad up, so only the early close has something to dismiss.
    if (!c.failToShow) {
      ASSERT_TRUE(ads->Dismiss());
      Settle();
    }
    Run(1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"mute", "free", "call:false"}));
    EXPECT_EQ(rewarded->rewardedAds().size(), c.slotsAfter);

    // The parameterless form runs only for a reward.
    order.clear();
    Settle();
    Run(1);
    rewarded->ShowAds(CallBack([this] { Note("plain"); }));
    Settle();
    // The result is ignored because after a failed show the pool was empty and there may be no ad
    // to dismiss.
    ads->Dismiss();
    Settle();
    Run(1);
    // Looks only for the plain note, since mute and free notes may legitimately be in the list.
    for (const auto& o : Order()) EXPECT_NE(o, "plain");
  }
}

TEST_F(RewardedTest, NothingReadyLogsAndShowsTheNetworkDialogWithoutAHandler) {
  struct Case {
    engine::SystemLanguage language;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {engine::SystemLanguage::ChineseTraditional, {"网络异常", "啊哦！网络不太好，稍等再试试吧！", "确定"}},
      {engine::SystemLanguage::English,
       {"Connect Error", "Ah-oh! The network is not connected. Please try again!", "OK"}},
  };
  for (const auto& c : cases) {
    Reset();
    engine::Platform::SetSystemLanguage(c.language);
    // Must follow each language change, or the second round could go on using the language decided
    // in the first.
    ToolsByTovik::MyTools::ResetIsChinese();
    analytics->recorder().Clear();
    alert->calls().Clear();
    ads->calls().Clear();
    ads->SetDefaultLoad(sdk::LoadScript{true, 0.0, {}, true});  // the only slot keeps loading
    bool handled = false;
    MyAlert::CallBack = [&](int) { handled = true; };
    AdMobRewardedAds* rewarded = AdMobRewardedAds::Instance();
    rewarded->InitRewardAds(1);
    // Queued before ShowAds, because the dialog takes its answer without further help from the
    // test; this answer leads to the onButtonTapped call checked below.
    sdk::Dialogs::PushAnswer(sdk::DialogAnswer{0});
    rewarded->ShowAds(Record());
    EXPECT_EQ(Events(), std::vector<std::string>{"激励视频网不好,没广告"});
    EXPECT_EQ(ads->calls().Count("LoadRewarded"), 1u);  // a loading slot is not a refill
    ASSERT_TRUE(alert->WaitIdle());
    // Read only after the alert fake is idle, so that both calls, the dialog and its button, are
    // in the snapshot.
    auto shown = alert->calls().Snapshot();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].name, "showAlertView");
    EXPECT_EQ(shown[0].args["strings"], nlohmann::ordered_json(c.texts));
    EXPECT_EQ(shown[1].name, "onButtonTapped");
    Run(2);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(Order().empty());
    // Lets the held load finish inside its own round rather than during the next one.
    ads->ReleaseHeldLoads();
    Settle();
  }
  // The language override is process-wide, so it is undone for the tests that follow.
  engine::Platform::ClearSystemLanguage();
  ToolsByTovik::MyTools::ResetIsChinese();
}

}  // namespace
