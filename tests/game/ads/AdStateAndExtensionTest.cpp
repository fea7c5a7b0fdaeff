#include <gtest/gtest.h>

#include <atomic>

#include "AdmobExtension/AdmobExtClientDefault.h"
#include "AdmobExtension/AdmobExtension.h"
#include "AdmobExtension/IntersAd.h"
#include "AdmobExtension/MyConst.h"
#include "game/ads/AdsFixture.h"
#include "sdk/FakeAdExtPlugin.h"

namespace {

using Rindle::Manager::AdState;
using Rindle::Manager::IntersAd;

class AdStateTest : public ads_test::AdsFixture {
 protected:
  // Builds an ad whose events each add a word to the order list. The handlers hold the fixture's
  // address, so they must not fire after the test has ended.
  std::shared_ptr<IntersAd> Watched() {
    auto ad = std::make_shared<IntersAd>("label");
    ad->onLoaded += [this] { Note("loaded"); };
    ad->onLoadFaid += [this] { Note("loadFaid"); };
    ad->onHided += [this] { Note("hided"); };
    ad->onShowFaid += [this] { Note("showFaid"); };
    ad->onUnLoad += [this] { Note("unload"); };
    ad->onDisposable += [this] { Note("disposable"); };
    return ad;
  }
};

TEST_F(AdStateTest, LoadedInterstitialObjectNeverShows) {
  auto ad = Watched();
  ad->Load();
  EXPECT_EQ(ad->State(), AdState::None);  // no Loading: the base Load is not run
  Settle();
  EXPECT_EQ(ad->State(), AdState::Loaded);
  EXPECT_FALSE(ad->IsComplete());
  // Even in the Loaded state, Show sends no request to the SDK.
  ad->Show();
  EXPECT_EQ(ads->calls().Count("ShowInterstitial"), 0u);
  // The request carries the unit id from MyConst, not the "label" the object was built with.
  EXPECT_EQ(ads->calls().Snapshot()[0].args["adUnitId"], MyConst::MyGameId.adUnitId);
  EXPECT_EQ(Order(), std::vector<std::string>{"loaded"});
}

TEST_F(AdStateTest, TransitionsAndSingleDisposal) {
  struct Case {
    const char* name;
    std::function<void(IntersAd&)> act;
    AdState state;
    std::vector<std::string> events;
  };
  // Repeated calls are not treated alike: a second UnLoad raises "unload" again, but "disposable"
  // is raised once however often the ad is unloaded or disposed.
  const Case cases[] = {
      {"closed", [](IntersAd& a) { a.HandleOnAdClosed(); }, AdState::Disposable, {"hided", "disposable"}},
      {"failed to show", [](IntersAd& a) { a.HandOnAdFailedToShow("e"); }, AdState::ShowFaid, {"showFaid"}},
      {"failed to load", [](IntersAd& a) { a.HandleOnAdFailedToLoad(); }, AdState::LoadFaid, {"loadFaid"}},
      {"unload twice",
       [](IntersAd& a) {
         a.UnLoad();
         a.UnLoad();
       },
       AdState::Disposable,
       {"unload", "disposable", "unload"}},
      {"dispose twice",
       [](IntersAd& a) {
         a.Dispose();
         a.Dispose();
       },
       AdState::Disposable,
       {"disposable"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture, so words from the previous case have to go first.
    order.clear();
    auto ad = Watched();
    c.act(*ad);
    EXPECT_EQ(ad->State(), c.state);
    EXPECT_EQ(Order(), c.events);
  }
}

TEST_F(AdStateTest, FailedLoadAnswerAndAnAdDroppedBeforeItsAnswer) {
  ads->SetDefaultLoad(sdk::LoadScript{false, 0.0});
  auto ad = Watched();
  ad->Load();
  Settle();
  EXPECT_EQ(ad->State(), AdState::LoadFaid);
  EXPECT_TRUE(Logged("E:---插屏加载失败"));

  // The last field holds the answer back until ReleaseHeldLoads, which lets the test drop its ad
  // while the load is still pending.
  ads->SetDefaultLoad(sdk::LoadScript{true, 0.0, {}, true});
  auto dropped = std::make_shared<IntersAd>("dropped");
  dropped->Load();
  dropped.reset();
  ads->ReleaseHeldLoads();
  Settle();
  // The answer finds its owner gone, so the ad that arrives must be destroyed, and only once.
  EXPECT_EQ(ads->calls().Count("Destroy"), 1u);
}

class AdExtensionTest : public ads_test::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    plugin = std::make_shared<sdk::FakeAdExtPlugin>();
    sdk::SetAdExtPlugin(plugin);
    NuboAdExt::AdmobExtension::Instance().ResetForTests();
  }
  void TearDown() override {
    // Work still running in the plugin could call into the facade, so it has to finish before the
    // reset.
    plugin->WaitIdle();
    NuboAdExt::AdmobExtension::Instance().ResetForTests();
    AdsFixture::TearDown();
  }
  std::shared_ptr<sdk::FakeAdExtPlugin> plugin;
};

// Before Init the facade sends nothing to the plugin. A splash still reports completion at once,
// so a caller waiting for it can go on.
TEST_F(AdExtensionTest, BeforeInitOnlyTheSplashCompletes) {
  auto& ext = NuboAdExt::AdmobExtension::Instance();
  ext.ShowSplash(3.0f);  // no callback set: nothing
  int completes = 0;
  ext.SetSplashCompleteCallback([&] { completes++; });
  ext.ShowSplash(3.0f);
  EXPECT_EQ(completes, 1);
  ext.ShowOpenAd();
  ext.CacheOpenAd("unit", 1);
  EXPECT_FALSE(ext.IsInBackground());
  EXPECT_FALSE(ext.IsFromBackground());
  EXPECT_TRUE(plugin->calls().Snapshot().empty());
}

TEST_F(AdExtensionTest, AfterInitResultsComeBackThroughTheFacadeCallbacks) {
  auto& ext = NuboAdExt::AdmobExtension::Instance();
  // Atomic, so the counts hold even if the plugin calls back from another thread.
  std::atomic<int> loaded{0}, showed{0}, complete{0};
  ext.SetOpenAdLoadedCallback([&] { loaded++; });
  ext.SetOpenAdShowedCallback([&] { showed++; });
  ext.SetOpenAdCompleteCallback([&] { complete++; });
  sdk::AdExtScript script;
  script.openAdLoadDelaySeconds = 0.0;
  // The ad closes by itself without delay, so the complete callback comes without a dismissal from
  // the test.
  script.autoCloseSeconds = 0.0;
  plugin->SetScript(script);
  ext.Init();
  ext.CacheOpenAd("unit", 1);
  // The cached ad has to finish loading before it can be shown.
  ASSERT_TRUE(plugin->WaitIdle());
  ext.ShowOpenAd();
  ASSERT_TRUE(plugin->WaitIdle());
  EXPECT_EQ(loaded.load(), 1);
  EXPECT_EQ(showed.load(), 1);
  EXPECT_EQ(complete.load(), 1);
}

// The client is a separate object, yet it finishes the splash through the callback registered on
// the facade.
TEST_F(AdExtensionTest, DefaultClientCompletesTheSplashAndAnswersBackground) {
  auto& ext = NuboAdExt::AdmobExtension::Instance();
  int completes = 0;
  ext.SetSplashCompleteCallback([&] { completes++; });
  NuboAdExt::AdmobExtClientDefault client;
  client.ShowSplash(1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(client.IsAppBackground());
  EXPECT_TRUE(client.IsFromBackground());
}

}  // namespace
