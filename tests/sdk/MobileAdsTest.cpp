/*
 * Exercises the fake ads SDK from loading through showing, reward, closing and destruction.
 * Scripts decide how each load or show ends, the answers come back on the fake's own thread, and
 * the tests follow them with WaitCount or WaitIdle before they look at results. Most of them
 * switch off the automatic close, so a shown ad stays open until Dismiss is called. The tests at
 * the end build their own fake, one of them with a clock that it moves by hand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "SdkTestSupport.h"
#include "sdk/FakeMobileAds.h"

namespace {

using sdk::FakeMobileAds;
using sdk::InterstitialAd;
using sdk::LoadScript;
using sdk::RewardedAd;
using sdk::ShowScript;

class FakeMobileAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ads = std::make_shared<FakeMobileAds>();
    // The fields are whether the load fills, the delay, the error for a failed load, and whether
    // the answer is held until released.
    ads->SetDefaultLoad(LoadScript{true, 0.002});
    ads->SetInitializeDelay(0.002);
    ads->SetAutoCloseSeconds(-1.0);  // tests close the placeholder themselves
  }

  // Loads one interstitial and waits for the answer.
  std::shared_ptr<InterstitialAd> LoadInterstitial(const std::string& unit) {
    std::shared_ptr<InterstitialAd> loaded;
    std::atomic<bool> done{false};
    // The callback writes to these locals from the SDK thread, so the function waits for idle
    // before it reads them and returns.
    ads->LoadInterstitial(unit, {}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<sdk::AdError>) {
      loaded = std::move(ad);
      done = true;
    });
    EXPECT_TRUE(ads->WaitIdle());
    // A held load leaves the fake idle without an answer and would fail here, so this helper suits
    // only loads that answer by themselves.
    EXPECT_TRUE(done);
    return loaded;
  }

  // The handlers capture the fixture and not the ad, so watching an ad does not keep it alive.
  void Watch(InterstitialAd& ad) {
    ad.OnAdFullScreenContentOpened += [this] { rec.Add("opened"); };
    ad.OnAdImpressionRecorded += [this] { rec.Add("impression"); };
    ad.OnAdPaid += [this](const sdk::AdValue&) { rec.Add("paid"); };
    ad.OnAdClicked += [this] { rec.Add("clicked"); };
    ad.OnAdFullScreenContentClosed += [this] { rec.Add("closed"); };
    ad.OnAdFullScreenContentFailed += [this](const sdk::AdError& e) { rec.Add("failed:" + e.message); };
  }

  sdktest::Recorder rec;  // outlives the fake, whose thread may still report into it
  std::shared_ptr<FakeMobileAds> ads;
};

TEST_F(FakeMobileAdsTest, InitialisationAndLoadsAnswerOnTheSdkThread) {
  ads->Initialize([&](const sdk::InitializationStatus& status) {
    rec.Add(status.adapters.empty() ? "init:empty" : "init");
  });
  ads->LoadInterstitial("inter", {}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<sdk::AdError> err) {
    rec.Add(ad && !err && ad->CanShowAd() && !ad->GetResponseInfo().empty() ? "filled" : "bad");
  });
  ASSERT_TRUE(rec.WaitCount(2));
  // Both answers have a delay of 0.002 and Initialize is called first, so its answer comes first.
  EXPECT_EQ(rec.Items(), (std::vector<std::string>{"init", "filled"}));
  for (auto id : rec.Threads()) {
    EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(id, ads->thread().id());
  }
}

TEST_F(FakeMobileAdsTest, LoadScriptsApplyQueuedThenPerUnitThenDefault) {
  ads->ScriptLoad("unit", LoadScript{false, 0.001, sdk::AdError{3, "No fill."}});
  // The queued script wins over the unit's script but serves one load only. The first load of the
  // unit therefore fills, the next two fail with error 3, and the other unit gets the default.
  ads->QueueLoad("unit", LoadScript{true, 0.001});
  auto outcome = [&](const std::string& unit) {
    std::string result;
    ads->LoadInterstitial(unit, {}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<sdk::AdError> err) {
      result = ad ? "ad" : "error " + std::to_string(err->code) + " " + err->message;
      // Holds only when exactly one of ad and error is given.
      EXPECT_NE(ad == nullptr, !err.has_value());
    });
    EXPECT_TRUE(ads->WaitIdle());
    return result;
  };
  EXPECT_EQ(outcome("unit"), "ad");  // the one-shot
  EXPECT_EQ(outcome("unit"), "error 3 No fill.");
  EXPECT_EQ(outcome("unit"), "error 3 No fill.");
  EXPECT_EQ(outcome("other"), "ad");
  EXPECT_EQ(ads->calls().Count("OnInterstitialFailedToLoad"), 2u);
}

TEST_F(FakeMobileAdsTest, HeldLoadsAnswerOnlyWhenReleased) {
  ads->ScriptLoad("unit", LoadScript{true, 0.0, {}, true});
  ads->LoadInterstitial("unit", {}, [&](auto ad, auto) { rec.Add(ad ? "ad" : "none"); });
  ads->LoadInterstitial("unit", {}, [&](auto ad, auto) { rec.Add(ad ? "ad" : "none"); });
  // Held loads are not work for the thread, so the fake is idle here, yet they still count as
  // pending.
  ASSERT_TRUE(ads->WaitIdle());
  EXPECT_TRUE(rec.Items().empty());
  EXPECT_EQ(ads->pendingLoads(), 2);
  EXPECT_EQ(ads->ReleaseHeldLoads(), 2);
  ASSERT_TRUE(rec.WaitCount(2));
  // The recorder can reach its count before the last answer has returned, so the pending count is
  // read only after idle.
  ASSERT_TRUE(ads->WaitIdle());
  EXPECT_EQ(ads->pendingLoads(), 0);
}

TEST_F(FakeMobileAdsTest, ShownInterstitialOpensAndClosesOnDismissOnce) {
  auto ad = LoadInterstitial("inter");
  ASSERT_TRUE(ad);
  Watch(*ad);
  std::vector<bool> hookStates;
  ads->SetFullScreenHook([&](const std::optional<sdk::FullScreenAdInfo>& info) { hookStates.push_back(info.has_value()); });

  ad->Show();
  // Show uses the ad up at once; this is read before any event is waited for.
  EXPECT_FALSE(ad->CanShowAd());
  // Opened, impression and paid are in before the placeholder is inspected and clicked.
  ASSERT_TRUE(rec.WaitCount(3));
  auto current = ads->CurrentFullScreenAd();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->adUnitId, "inter");
  EXPECT_EQ(current->label, "Interstitial ad");

  EXPECT_TRUE(ads->ClickAd());
  EXPECT_TRUE(ads->Dismiss());
  // The first call already took the placeholder down, so there is nothing left to dismiss and
  // closed is raised once.
  EXPECT_FALSE(ads->Dismiss());
  ASSERT_TRUE(ads->WaitIdle());
  EXPECT_EQ(rec.Items(), (std::vector<std::string>{"opened", "impression", "paid", "clicked", "closed"}));
  EXPECT_FALSE(ads->CurrentFullScreenAd());
  // The hook gets the ad's details when it opens and an empty value when it goes.
  EXPECT_EQ(hookStates, (std::vector<bool>{true, false}));
  for (auto id : rec.Threads()) EXPECT_EQ(id, ads->thread().id());

  // A used ad cannot show again: the SDK reports a failure instead.
  ad->Show();
  ASSERT_TRUE(ads->WaitIdle());
  EXPECT_EQ(rec.Items().back(), "failed:The ad has already been shown.");
}

TEST_F(FakeMobileAdsTest, PlaceholderClosesByItselfAfterTheAutoCloseTime) {
  ads->SetAutoCloseSeconds(0.005);
  auto ad = LoadInterstitial("inter");
  Watch(*ad);
  ad->Show();
  // Opened, impression, paid and closed make four, and closed arrives here without a Dismiss.
  ASSERT_TRUE(rec.WaitCount(4));
  ASSERT_TRUE(ads->WaitIdle());
  EXPECT_EQ(rec.Items().back(), "closed");
}

TEST_F(FakeMobileAdsTest, ShowFailuresAndDestroy) {
  ads->QueueShow("inter", ShowScript{true, sdk::AdError{0, "scripted"}});
  auto failing = LoadInterstitial("inter");
  Watch(*failing);
  failing->Show();
  ASSERT_TRUE(ads->WaitIdle());
  // A scripted failure replaces the whole show: no opened event precedes it.
  EXPECT_EQ(rec.Items(), (std::vector<std::string>{"failed:scripted"}));
  EXPECT_FALSE(ads->CurrentFullScreenAd());

  // Only one full-screen ad at a time.
  auto first = LoadInterstitial("inter");
  auto second = LoadInterstitial("inter");
  first->Show();
  // The first ad is not watched, so the recorder receives only what this handler reports.
  second->OnAdFullScreenContentFailed += [&](const sdk::AdError& e) { rec.Add("second:" + e.message); };
  second->Show();
  ASSERT_TRUE(ads->WaitIdle());
  EXPECT_EQ(rec.Items().back(), "second:An ad is already showing.");

  // A destroyed ad raises nothing more, and takes its placeholder with it.
  first->OnAdFullScreenContentClosed += [&] { rec.Add("first closed"); };
  first->Destroy();
  // Destroy clears the placeholder before it returns, so this is checked without a wait.
  EXPECT_FALSE(ads->CurrentFullScreenAd());
  EXPECT_FALSE(ads->Dismiss());
  ASSERT_TRUE(ads->WaitIdle());
  // The newest item is still the earlier failure, which shows that Destroy did not raise closed.
  EXPECT_EQ(rec.Items().back(), "second:An ad is already showing.");
}

TEST_F(FakeMobileAdsTest, ClosedHandlerMayDestroyAndReloadFromTheSdkThread) {
  // What the game's interstitial pool does inside the closed notice.
  auto ad = LoadInterstitial("inter");
  std::atomic<bool> reloaded{false};
  // This runs on the SDK thread, so the ad is destroyed while its own closed event is being
  // raised, and the new load is requested from the thread that will answer it. Neither may block.
  ad->OnAdFullScreenContentClosed += [&] {
    ad->Destroy();
    ads->LoadInterstitial("inter", {}, [&](auto next, auto) { reloaded = next != nullptr; });
  };
  ad->Show();
  // The ad has to be open before Dismiss can close it.
  ASSERT_TRUE(ads->WaitIdle());
  ads->Dismiss();
  ASSERT_TRUE(ads->WaitIdle());
  EXPECT_TRUE(reloaded);
}

TEST_F(FakeMobileAdsTest, RewardComesBeforeTheCloseUnlessDismissedEarly) {
  struct Case {
    double rewardAfter;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{0.0, {"opened", "reward:coins:5", "closed"}}, Case{30.0, {"opened", "closed"}}}) {
    ShowScript script;
    script.rewardAfterSeconds = c.rewardAfter;
    script.reward = sdk::Reward{"coins", 5};
    // Replaces the unit's show script on each round, so the second case does not inherit the
    // immediate reward.
    ads->ScriptShow("rv", script);
    std::shared_ptr<RewardedAd> ad;
    ads->LoadRewarded("rv", {}, [&](std::shared_ptr<RewardedAd> a, auto) { ad = std::move(a); });
    ASSERT_TRUE(ads->WaitIdle());
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->GetRewardItem().amount, 5.0);
    sdktest::Recorder local;
    ad->OnAdFullScreenContentOpened += [&] { local.Add("opened"); };
    ad->OnAdFullScreenContentClosed += [&] { local.Add("closed"); };
    ad->Show([&](const sdk::Reward& r) { local.Add("reward:" + r.type + ":" + std::to_string(int(r.amount))); });
    // Waits for all but the closing item: opened and reward in the first case (3 - 1 = 2), opened
    // alone in the second (2 - 1 = 1). The dismissal then adds closed, and in the second case it
    // comes long before the 30 seconds are up, so the reward is dropped.
    ASSERT_TRUE(local.WaitCount(c.expected.size() - 1));
    ads->Dismiss();
    ASSERT_TRUE(ads->WaitIdle());
    EXPECT_EQ(local.Items(), c.expected) << "reward after " << c.rewardAfter;
  }
}

TEST_F(FakeMobileAdsTest, BannerShowsOnlyLoadedAndUnhiddenAndReportsFailedRefresh) {
  ads->SetScreen(1920, 1080, 2.5f);
  auto banner = ads->CreateBannerView("banner", sdk::AdSize{sdk::AdSize::FullWidth, 50}, sdk::AdPosition::Top);
  banner->OnBannerAdLoaded += [&] { rec.Add("loaded"); };
  banner->OnBannerAdLoadFailed += [&](const sdk::AdError&) { rec.Add("failed"); };
  // The height of 50 is scaled by the screen density, 50 * 2.5 = 125 pixels, while a full-width
  // banner takes the screen's 1920 pixels as they are.
  EXPECT_FLOAT_EQ(banner->GetHeightInPixels(), 125.0f);
  EXPECT_FLOAT_EQ(banner->GetWidthInPixels(), 1920.0f);

  banner->LoadAd({});
  // Hidden before the load answers: the banner still becomes loaded, but stays invisible until
  // Show.
  banner->Hide();
  ASSERT_TRUE(ads->WaitIdle());
  ASSERT_EQ(ads->Banners().size(), 1u);
  EXPECT_TRUE(ads->Banners()[0].loaded);
  EXPECT_FALSE(ads->Banners()[0].visible);
  banner->Show();
  EXPECT_TRUE(ads->Banners()[0].visible);

  ads->QueueLoad("banner", LoadScript{false, 0.001});
  ads->RefreshBanners();
  ASSERT_TRUE(ads->WaitIdle());
  EXPECT_EQ(rec.Items(), (std::vector<std::string>{"loaded", "failed"}));
  // Nobody hid the banner again; the failed refresh alone makes it invisible.
  EXPECT_FALSE(ads->Banners()[0].visible);
  for (auto id : rec.Threads()) EXPECT_EQ(id, ads->thread().id());

  // A destroyed view gets no late answer.
  ads->QueueLoad("banner", LoadScript{true, 0.0, {}, true});
  banner->LoadAd({});
  banner->Destroy();
  // The held load still counts as released, but its view is gone, so no handler runs and the
  // recorder stays at two items.
  EXPECT_EQ(ads->ReleaseHeldLoads(), 1);
  ASSERT_TRUE(ads->WaitIdle());
  EXPECT_EQ(rec.Items().size(), 2u);
  EXPECT_TRUE(ads->Banners().empty());
}

TEST_F(FakeMobileAdsTest, CallsAreRecordedInOrder) {
  auto ad = LoadInterstitial("inter");
  ad->Show();
  ASSERT_TRUE(ads->WaitIdle());
  ads->Dismiss();
  ASSERT_TRUE(ads->WaitIdle());
  ad->Destroy();
  // No handlers are attached in this test, yet the events are recorded: the log does not depend on
  // listeners. Calls and callbacks share one list, and the callback flag tells them apart.
  EXPECT_EQ(ads->calls().Names(),
            (std::vector<std::string>{"LoadInterstitial", "OnInterstitialLoaded", "ShowInterstitial",
                                      "OnAdFullScreenContentOpened", "OnAdImpressionRecorded", "OnAdPaid", "Dismiss",
                                      "OnAdFullScreenContentClosed", "Destroy"}));
  auto snapshot = ads->calls().Snapshot();
  EXPECT_EQ(snapshot[0].args["adUnitId"], "inter");
  EXPECT_FALSE(snapshot[0].callback);
  EXPECT_TRUE(snapshot[1].callback);
}

TEST_F(FakeMobileAdsTest, DestroyingTheFakeDropsPendingAnswers) {
  std::atomic<int> answers{0};
  ads->ScriptLoad("slow", LoadScript{true, 5.0});
  ads->LoadInterstitial("slow", {}, [&](auto, auto) { ++answers; });
  auto start = std::chrono::steady_clock::now();
  ads.reset();
  // The pending answer is due after 5 seconds, so finishing within one shows that destruction
  // drops it instead of waiting for it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(answers, 0);
}

}  // namespace

namespace {

TEST(FakeMobileAdsFrameClock, CloseAndRewardFollowThePolledClock) {
  sdktest::Recorder rec;
  auto ads = std::make_shared<FakeMobileAds>();
  ads->SetDefaultLoad(LoadScript{true, 0.0});
  ads->SetAutoCloseSeconds(1.0);
  ShowScript script;
  script.rewardAfterSeconds = 0.5;
  ads->SetDefaultShow(script);
  double now = 10.0;
  // The clock reads the local variable, so the test sets the time itself and nothing depends on
  // how fast it runs.
  ads->UseFrameClock([&] { return now; });

  std::shared_ptr<RewardedAd> ad;
  ads->LoadRewarded("rv", {}, [&](std::shared_ptr<RewardedAd> a, auto) { ad = std::move(a); });
  ASSERT_TRUE(ads->WaitIdle());
  ad->OnAdFullScreenContentClosed += [&] { rec.Add("closed"); };
  ad->Show([&](const sdk::Reward&) { rec.Add("reward"); });
  // Shown at 10.0, the reward is due at 10.5 and the close at 11.0. The polls just before, at
  // 10.49 and 10.99, must bring nothing, those exactly on time must bring the event, and 12.0 must
  // not repeat it.
  for (double t : {10.0, 10.49, 10.5, 10.99, 11.0, 12.0}) {
    now = t;
    ads->Poll();
    // Lets the callbacks land before the time mark is added, so each event stands just ahead of
    // the mark of the poll that caused it.
    ASSERT_TRUE(ads->WaitIdle());
    rec.Add("t" + std::to_string(int(t * 100)));
  }
  EXPECT_EQ(rec.Items(), (std::vector<std::string>{"t1000", "t1049", "reward", "t1050", "t1099", "closed", "t1100",
                                                   "t1200"}));
}

TEST(FakeMobileAdsDestroy, DropsHandlersThatHoldTheAd) {
  auto ads = std::make_shared<FakeMobileAds>();
  ads->SetDefaultLoad(LoadScript{true, 0.0});
  std::shared_ptr<InterstitialAd> ad;
  ads->LoadInterstitial("u", {}, [&](std::shared_ptr<InterstitialAd> a, auto) { ad = std::move(a); });
  ASSERT_TRUE(ads->WaitIdle());
  ad->OnAdFullScreenContentClosed += [ad] { (void)ad; };  // a cycle through the handler
  std::weak_ptr<InterstitialAd> weak = ad;
  // Destroy must empty the ad's events. Otherwise the copy held by the handler would keep the ad
  // alive after the reset below.
  ad->Destroy();
  ad.reset();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
