/*
 * Runs the ads manager singleton against a fake ads SDK. The first Instance() call in a fresh
 * world reads the ids for the current platform and starts the SDK, and the pool of two
 * interstitials is loaded once the start has been answered. Platform, test switch and assets root
 * must therefore be set before that call, and pool checks have to wait for the SDK to settle.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AdmobExtension/AdMobInterstitialAds.h"
#include "Scripts/Manager/AdsManager.h"
#include "engine/core/Resources.h"
#include "game/ads/AdsFixture.h"

namespace {

using Rindle::Manager::AdsManager;

class AdsManagerTest : public ads_test::AdsFixture {
 protected:
  // The assets root and platform outlive the fixture, so both are put back for the tests that
  // follow.
  void TearDown() override {
    engine::Resources::SetAssetsRoot(SCHOOLTOWN_ASSETS_DIR);
    engine::Platform::SetPlatform(engine::RuntimePlatform::Android);
    AdsFixture::TearDown();
  }
};

TEST_F(AdsManagerTest, InitReadsThePlatformConfigurationAndStartsThePool) {
  struct Case {
    engine::RuntimePlatform platform;
    bool test;
    std::string appid, inters;
  };
  const Case cases[] = {
      {engine::RuntimePlatform::Android, false, "ca-app-pub-1000000000000001~1000000000",
       "ca-app-pub-1000000000000001/1000000013"},
      {engine::RuntimePlatform::IPhonePlayer, false, "ca-app-pub-1000000000000001~2000000000",
       "ca-app-pub-1000000000000001/2000000013"},
      // The test configuration replaces the ids but not the platform's application id.
      {engine::RuntimePlatform::Android, true, "ca-app-pub-1000000000000001~1000000000",
       "ca-app-pub-1000000000000001/9000000013"},
  };
  for (const auto& c : cases) {
    // Without a fresh world the singleton would keep the ids of the previous case and not start
    // the SDK again.
    Reset();
    ads->calls().Clear();
    engine::Platform::SetPlatform(c.platform);
    AdsHooks::IsTest = [&] { return c.test; };
    AdsManager* manager = AdsManager::Instance();
    EXPECT_EQ(manager->appid, c.appid);
    EXPECT_EQ(manager->inters, c.inters);
    EXPECT_EQ(manager->config, nullptr);  // held during Init only
    EXPECT_TRUE(Logged("I:Splash Complete"));
    EXPECT_EQ(ads->calls().Count("Initialize"), 1u);
    Settle();  // the SDK's start answer, then the pool's two loads
    Settle();
    auto pool = manager->adsCachePool();
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool[0]->id(), c.inters);
    EXPECT_EQ(pool[0]->State(), Rindle::Manager::AdState::Loaded);
    EXPECT_EQ(ads->calls().Count("LoadInterstitial"), 2u);
  }
}

TEST_F(AdsManagerTest, MissingConfigurationIsLoggedAndEmptyIdsUsed) {
  auto empty = std::filesystem::temp_directory_path() / ("ads-no-config-" + std::to_string(::getpid()));
  // The Resources folder exists but holds no configuration, so the lookup itself fails.
  std::filesystem::create_directories(empty / "Resources");
  engine::Resources::SetAssetsRoot(empty);
  AdsManager* manager = AdsManager::Instance();
  EXPECT_TRUE(Logged("E:AdsConfig: no ads configuration at Data/AndroidAds"));
  EXPECT_EQ(manager->appid, "");
  EXPECT_EQ(manager->inters, "");
  // A missing configuration is logged but does not keep the SDK from being started.
  EXPECT_EQ(ads->calls().Count("Initialize"), 1u);
  Settle();
  std::filesystem::remove_all(empty);
}

TEST_F(AdsManagerTest, HiddenPoolObjectIsReplacedOnce) {
  AdsManager* manager = AdsManager::Instance();
  Settle();
  Settle();
  // This is a copy, so it still lists the old objects after the manager has changed its own pool.
  auto pool = manager->adsCachePool();
  ASSERT_EQ(pool.size(), 2u);
  pool[0]->HandleOnAdClosed();
  Settle();
  auto after = manager->adsCachePool();
  ASSERT_EQ(after.size(), 2u);
  // The surviving ad moves to the front and the replacement joins at the back.
  EXPECT_EQ(after[0], pool[1]);
  EXPECT_NE(after[1], pool[0]);
  EXPECT_EQ(pool[0]->State(), Rindle::Manager::AdState::Disposable);
  pool[0]->HandleOnAdClosed();  // a second notice of a gone object adds nothing
  EXPECT_EQ(manager->adsCachePool().size(), 2u);
}

TEST_F(AdsManagerTest, ShowGoesThroughTheInterstitialComponent) {
  // Show needs an interstitial that is already loaded, so the component is set up and given time
  // first.
  AdMobInterstitialAds::Instance()->InitInterstitialAds(1);
  Settle();
  Run(1);
  bool ran = false;
  AdsManager::Instance()->Show([&] { ran = true; });
  // The fixture keeps an ad up until Dismiss, so the callback must not run yet. It runs only after
  // the dismissal has been delivered.
  EXPECT_FALSE(ran);
  EXPECT_EQ(ads->calls().Count("ShowInterstitial"), 1u);
  ASSERT_TRUE(ads->Dismiss());
  Settle();
  Run(1);
  EXPECT_TRUE(ran);
}

}  // namespace
