#include <gtest/gtest.h>

#include <random>

#include "AdmobExtension/AdMobInterstitialAds.h"
#include "AdmobExtension/MyConst.h"
#include "Scripts/Manager/AdsManager.h"
#include "game/ads/AdsFixture.h"
#include "engine/time/Time.h"

namespace {

using Rindle::Manager::AdsManager;

class InterstitialPacingTest : public ads_test::AdsFixture {
 protected:
  // The start-up step: one interstitial requested and loaded; the component has started.
  AdMobInterstitialAds* Ready(int count = 1) {
    AdMobInterstitialAds* inter = AdMobInterstitialAds::Instance();
    inter->InitInterstitialAds(count);
    Settle();
    Run(1);
    return inter;
  }
  CallBack Continuation(const std::string& name) {
    return [this, name] { Note(name + "@" + std::to_string(Frame())); };
  }
  size_t Loads() { return ads->calls().Count("LoadInterstitial"); }
  size_t Shows() { return ads->calls().Count("ShowInterstitial"); }
  // Closes the placeholder and lets the closed notice arrive.
  void CloseAd() {
    ASSERT_TRUE(ads->Dismiss());
    Settle();
  }
};

TEST_F(InterstitialPacingTest, ReadyAdMutesAndTheContinuationRunsInTheFrameAfterTheClose) {
  AdMobInterstitialAds* inter = Ready();
  AdsManager::Instance()->Show(Continuation("call"));
  EXPECT_EQ(Order(), std::vector<std::string>{"mute"});
  EXPECT_EQ(Shows(), 1u);
  EXPECT_TRUE(inter->NoAds);
  Settle();
  EXPECT_TRUE(inter->isContentOpened());

  Run(3);  // the ad stays up: nothing is released
  EXPECT_EQ(Order(), std::vector<std::string>{"mute"});

  CloseAd();
  int closedAt = Frame();
  Run(1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"mute", "free", "call@" + std::to_string(closedAt + 1)}));
  EXPECT_FALSE(inter->canAdCallBack());
  EXPECT_FALSE(inter->isContentOpened());
  // The closed ad left the list and a replacement was requested (besides the start-up
  // request and the ads manager's two pool loads).
  EXPECT_EQ(Loads(), 4u);
  EXPECT_EQ(ads->calls().Count("Destroy"), 1u);
}

TEST_F(InterstitialPacingTest, CooldownOfThirtyScaledSecondsCountsFromTheReleaseFrame) {
  AdMobInterstitialAds* inter = Ready();
  inter->ShowAds(Continuation("first"));
  Run(120);  // two seconds on screen do not count
  CloseAd();
  Settle();  // the replacement's load answer
  Run(1);
  float releasedAt = engine::Time::time();

  // Within 30 s: the continuation runs at once, inside the call, and nothing is shown.
  Run(60 * 29);
  inter->ShowAds(Continuation("second"));
  EXPECT_EQ(Order().back(), "second@" + std::to_string(Frame()));
  EXPECT_EQ(Shows(), 1u);

  // The routine clears the flag once 30 scaled seconds have passed.
  while (inter->NoAds) Run(1);
  EXPECT_GE(engine::Time::time() - releasedAt, 30.0f - 1e-3f);
  EXPECT_LT(engine::Time::time() - releasedAt, 30.0f + 2.0f / 60.0f);
  inter->ShowAds(Continuation("third"));
  EXPECT_EQ(Shows(), 2u);
  EXPECT_EQ(Order().back(), "mute");
}

TEST_F(InterstitialPacingTest, CooldownHoldsWhileGameTimeIsFrozen) {
  AdMobInterstitialAds* inter = Ready();
  inter->ShowAds(nullptr);  // a null continuation is allowed
  CloseAd();
  Run(1);
  engine::Time::SetTimeScale(0.0f);
  Run(60 * 40);
  EXPECT_TRUE(inter->NoAds);
  engine::Time::SetTimeScale(1.0f);
  Run(60 * 31);
  EXPECT_FALSE(inter->NoAds);
}

TEST_F(InterstitialPacingTest, ShowWhileAnAdIsOnScreenRunsTheNewContinuationAtOnce) {
  AdMobInterstitialAds* inter = Ready();
  inter->ShowAds(Continuation("first"));
  inter->ShowAds(Continuation("second"));
  EXPECT_EQ(Order(), (std::vector<std::string>{"mute", "second@" + std::to_string(Frame())}));
  CloseAd();
  Run(1);
  EXPECT_EQ(Order().back(), "first@" + std::to_string(Frame()));
}

TEST_F(InterstitialPacingTest, NothingReadyRunsTheContinuationAtOnce) {
  struct Case {
    const char* name;
    sdk::LoadScript load;
    size_t loadsAfterShow;  // LoadInterstitial calls once Show has returned
  };
  const Case cases[] = {
      // The only slot is still loading: no extra request.
      {"loading", sdk::LoadScript{true, 0.0, {}, true}, 1},
      // Every load failed, the list is empty: Show requests adsCount afresh.
      {"failed", sdk::LoadScript{false, 0.0}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    ads->calls().Clear();
    order.clear();
    ads->SetDefaultLoad(c.load);
    AdMobInterstitialAds* inter = Ready();
    inter->ShowAds(Continuation("call"));
    EXPECT_EQ(Order(), std::vector<std::string>{"call@" + std::to_string(Frame())});
    EXPECT_FALSE(inter->NoAds);
    EXPECT_EQ(Loads(), c.loadsAfterShow);
    EXPECT_EQ(Shows(), 0u);
    ads->ReleaseHeldLoads();
    Settle();
  }
}

TEST_F(InterstitialPacingTest, FailureToShowReleasesLikeACloseButLeavesThePoolShort) {
  ads->ScriptShow(MyConst::MyGameId.adUnitId, sdk::ShowScript{true});
  AdMobInterstitialAds* inter = Ready(2);
  ASSERT_EQ(inter->interstitialAds().size(), 2u);
  inter->ShowAds(Continuation("call"));
  Settle();
  int failedAt = Frame();
  Run(1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"mute", "free", "call@" + std::to_string(failedAt + 1)}));
  EXPECT_TRUE(inter->NoAds);
  EXPECT_EQ(Loads(), 2u);  // no replacement
  EXPECT_EQ(inter->interstitialAds().size(), 1u);
  EXPECT_FALSE(inter->isContentOpened());
  Run(60 * 31);
  EXPECT_FALSE(inter->NoAds);
}

TEST_F(InterstitialPacingTest, FakeRewardPassesWhetherTheAdOpened) {
  struct Case {
    bool failToShow;
    std::vector<std::string> expected;
  };
  const Case cases[] = {{false, {"mute", "free", "opened:1", "plain"}}, {true, {"mute", "free", "opened:0"}}};
  for (const auto& c : cases) {
    Reset();
    order.clear();
    ads->ScriptShow(MyConst::MyGameId.adUnitId, sdk::ShowScript{c.failToShow});
    AdMobInterstitialAds* inter = Ready(2);
    inter->ShowAds_FakeReward(CallBack1<bool>([this](bool opened) { Note("opened:" + std::to_string(opened)); }));
    Settle();
    if (!c.failToShow) CloseAd();
    Run(1);
    inter->ShowAds_FakeReward(CallBack([this] { Note("plain"); }));
    Settle();
    if (!c.failToShow) CloseAd();
    Run(1);
    auto got = Order();
    // The second show's sound calls are not what the case is about.
    std::erase_if(got, [](const std::string& s) { return s == "mute" || s == "free"; });
    std::vector<std::string> want = c.expected;
    std::erase_if(want, [](const std::string& s) { return s == "mute" || s == "free"; });
    EXPECT_EQ(got, want) << c.failToShow;
    EXPECT_FALSE(inter->NoAds);  // no pacing
  }
}

// Load answers that come back in the reverse order of their requests, some failing, while
// the main thread shows and refills: each answer fills or removes its own slot only.
TEST_F(InterstitialPacingTest, ReversedLoadAnswersFillTheirOwnSlots) {
  std::mt19937 random(7);
  const std::string& unit = MyConst::MyGameId.adUnitId;
  for (int round = 0; round < 25; ++round) {
    Reset();
    ads->calls().Clear();
    const int count = 2 + round % 4;
    std::vector<bool> fills;
    for (int i = 0; i < count; ++i) {
      bool fill = random() % 3 != 0;
      fills.push_back(fill);
      // Later requests answer earlier.
      ads->QueueLoad(unit, sdk::LoadScript{fill, 0.0005 * (count - i)});
    }
    AdMobInterstitialAds* inter = AdMobInterstitialAds::Instance();
    inter->InitInterstitialAds(count);
    // The main thread reads the list while answers land.
    for (int i = 0; i < 20; ++i) (void)inter->HaveLoadedAds();
    Settle();
    auto slots = inter->interstitialAds();
    size_t filled = static_cast<size_t>(std::count(fills.begin(), fills.end(), true));
    ASSERT_EQ(slots.size(), filled) << round;
    // Request order is kept: the response ids (given at request time) ascend.
    std::vector<std::string> infos;
    for (auto& ad : slots) {
      ASSERT_NE(ad, nullptr);
      infos.push_back(ad->GetResponseInfo());
    }
    std::vector<int> ids;
    for (auto& info : infos) ids.push_back(std::stoi(info.substr(info.find("desktop-") + 8)));
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << round;
  }
}

TEST_F(InterstitialPacingTest, ComponentDestroyedWhileAnswersAreInFlightIsNotTouched) {
  ads->SetDefaultLoad(sdk::LoadScript{true, 0.0, {}, true});
  AdMobInterstitialAds::Instance()->InitInterstitialAds(3);
  Reset();  // the component and its object are gone
  EXPECT_EQ(ads->ReleaseHeldLoads(), 3);
  Settle();
  // The three delivered ads were released rather than kept by nobody.
  EXPECT_EQ(ads->calls().Count("Destroy"), 3u);
}

}  // namespace
