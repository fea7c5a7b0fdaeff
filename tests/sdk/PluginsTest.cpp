/*
 * Checks the fake app manager and ad extension plugins, the global providers and the trace hook.
 * The plugin tests script an outcome, make the call, wait for the plugin's thread and compare what
 * a small client wrote to a recorder. The provider and hook tests work on global state, so they
 * start with ResetAll, and a hook has to be taken out again before the locals it captures go out
 * of scope.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SdkTestSupport.h"
#include "sdk/FakeAdExtPlugin.h"
#include "sdk/FakeAppManagerPlugin.h"
#include "sdk/FakeMobileAds.h"
#include "sdk/Sdk.h"

namespace {

class RemoteClient : public sdk::IRemoteClient {
 public:
  explicit RemoteClient(sdktest::Recorder& rec) : m_rec(rec) {}
  void OnParentVerified() override { m_rec.Add("verified"); }

 private:
  sdktest::Recorder& m_rec;
};

TEST(FakeAppManagerPlugin, ParentGateAnswersOnThePluginThreadOnlyWhenPassed) {
  sdk::FakeAppManagerPlugin plugin;
  sdktest::Recorder rec;
  auto client = std::make_shared<RemoteClient>(rec);
  plugin.ChangeActivity(client);
  EXPECT_EQ(plugin.boundClient(), client);

  // A failed check makes no callback, so the test waits for idle instead of a count that would
  // never be reached.
  plugin.SetParentVerifyResult(false, 0.001);
  plugin.NeedParentVerify(client);
  ASSERT_TRUE(plugin.WaitIdle());
  EXPECT_TRUE(rec.Items().empty());

  plugin.SetParentVerifyResult(true, 0.001);
  plugin.NeedParentVerify(client);
  ASSERT_TRUE(rec.WaitCount(1));
  EXPECT_EQ(rec.Threads()[0], plugin.thread().id());
  EXPECT_NE(rec.Threads()[0], std::this_thread::get_id());

  // The activity binding does not keep the game's client alive.
  std::weak_ptr<RemoteClient> weak = client;
  // A task that is still finishing could hold the client, so the plugin must be idle before the
  // last reference is dropped and checked.
  ASSERT_TRUE(plugin.WaitIdle());
  client.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(plugin.boundClient());
}

TEST(FakeAppManagerPlugin, QueriesAndPagesAreRecorded) {
  sdk::ResetAll();
  sdk::DeviceInfo device;
  device.deviceId = "abc";
  sdk::SetDevice(device);
  auto opener = std::make_shared<sdk::DesktopUrlOpener>();
  // Without a display the opener still records the link, which is all this test reads.
  opener->SetDisplayCheck([] { return false; });
  sdk::SetUrlOpener(opener);

  sdk::FakeAppManagerPlugin plugin;
  // The id is the device id behind a fixed prefix, so the device is set before it is asked for.
  EXPECT_EQ(plugin.GetVessaID(), "vessa-abc");
  EXPECT_FALSE(plugin.NeedLogin());
  plugin.SetNeedLogin(true);
  EXPECT_TRUE(plugin.NeedLogin());
  plugin.ShowUC();
  plugin.ShowPrivacy();  // no address: only logged
  plugin.SetPageUrls("https://example.com/privacy", "https://example.com/terms");
  plugin.ShowProtocol();
  plugin.ShowFirstSetting();
  EXPECT_EQ(plugin.calls().Names(), (std::vector<std::string>{"getVessaID", "needLogin", "needLogin", "showUC",
                                                              "showPrivacy", "showProtocol", "showFirstSetting"}));
  // Of the four page calls only ShowProtocol reaches the opener. ShowPrivacy came before the
  // addresses were set, and the other two open no link.
  ASSERT_EQ(opener->calls().Snapshot().size(), 1u);
  EXPECT_EQ(opener->calls().Snapshot()[0].args["url"], "https://example.com/terms");
  sdk::ResetAll();
}

// Writes one text per callback, with the reason added on failures, so a single list shows the
// order and the cause.
class AdsClient : public sdk::IAdsClient {
 public:
  explicit AdsClient(sdktest::Recorder& rec) : m_rec(rec) {}
  void OnSplashComplete() override { m_rec.Add("splash complete"); }
  void OnSplashFailed(const std::string& reason) override { m_rec.Add("splash failed " + reason); }
  void OnOpenAdLoaded() override { m_rec.Add("open loaded"); }
  void OnOpenAdFailed(const std::string& reason) override { m_rec.Add("open failed " + reason); }
  void OnOpenAdShowed() override { m_rec.Add("open showed"); }
  void OnOpenAdComplete() override { m_rec.Add("open complete"); }

 private:
  sdktest::Recorder& m_rec;
};

TEST(FakeAdExtPlugin, SplashAndOpenAdsAnswerOnThePluginThread) {
  sdk::FakeAdExtPlugin plugin;
  sdktest::Recorder rec;
  auto client = std::make_shared<AdsClient>(rec);
  sdk::AdExtScript script;
  script.splashDelaySeconds = 0.002;
  script.openAdLoadDelaySeconds = 0.001;
  // A negative time keeps the open ad on screen until Dismiss.
  script.autoCloseSeconds = -1.0;
  plugin.SetScript(script);

  // Nothing answers before init.
  plugin.ShowOpenAd();
  plugin.ShowSplash(3.0f);
  ASSERT_TRUE(plugin.WaitIdle());
  EXPECT_TRUE(rec.Items().empty());
  EXPECT_FALSE(plugin.IsAppBackground());

  plugin.Init(client);
  plugin.ShowSplash(3.0f);  // no splash id yet
  plugin.InitSplash("splash-id");
  ASSERT_TRUE(plugin.WaitIdle());
  // The scripted answer takes 0.002 seconds, well within the limit of 3 seconds, so the splash
  // completes. With the limit of 0.001 below, the same answer is too late and becomes a timeout.
  plugin.ShowSplash(3.0f);
  ASSERT_TRUE(plugin.WaitIdle());
  plugin.ShowSplash(0.001f);  // answer later than the time-out
  ASSERT_TRUE(plugin.WaitIdle());

  // Nothing is cached yet, so this reports a failure; it does not wait for the ad requested on the
  // next line.
  plugin.ShowOpenAd();
  plugin.CacheOpenAds("open-id", 1);
  ASSERT_TRUE(plugin.WaitIdle());
  EXPECT_EQ(plugin.cachedOpenAds(), 1);
  plugin.ShowOpenAd();
  ASSERT_TRUE(plugin.WaitIdle());
  EXPECT_TRUE(plugin.IsShowingOpenAd());
  EXPECT_TRUE(plugin.Dismiss());
  ASSERT_TRUE(plugin.WaitIdle());

  EXPECT_EQ(rec.Items(), (std::vector<std::string>{"splash failed splash not initialised", "splash complete",
                                                   "splash failed timeout", "open failed no ad cached", "open loaded",
                                                   "open showed", "open complete"}));
  for (auto id : rec.Threads()) EXPECT_EQ(id, plugin.thread().id());
}

TEST(Provider, DefaultsToAFakeAndTakesAReplacement) {
  sdk::ResetAll();
  auto first = sdk::MobileAds();
  ASSERT_TRUE(std::dynamic_pointer_cast<sdk::FakeMobileAds>(first));
  // The default is made on first use and then kept, so repeated calls share one object.
  EXPECT_EQ(sdk::MobileAds(), first);

  auto mine = std::make_shared<sdk::FakeMobileAds>();
  sdk::SetMobileAds(mine);
  EXPECT_EQ(sdk::MobileAds(), mine);
  // Null drops the replacement, and the next call makes a new default instead of bringing back the
  // first one.
  sdk::SetMobileAds(nullptr);
  auto fresh = sdk::MobileAds();
  EXPECT_NE(fresh, mine);
  // The test still holds both older objects, so the new one cannot reuse their address and the
  // comparison is reliable.
  EXPECT_NE(fresh, first);
  for (bool present : {sdk::Consent() != nullptr, sdk::Analytics() != nullptr, sdk::AlertPlugin() != nullptr,
                       sdk::UtilsPlugin() != nullptr, sdk::AppManagerPlugin() != nullptr,
                       sdk::AppAnalyticsPlugin() != nullptr, sdk::AdExtPlugin() != nullptr,
                       sdk::UrlOpener() != nullptr})
    EXPECT_TRUE(present);
  sdk::ResetAll();
}

TEST(TraceHook, SeesCallsAndCallbacksOfEveryFake) {
  sdk::ResetAll();
  // The hook runs on whichever thread records the call, here both the test's and the fake's, so
  // the list needs a lock.
  std::mutex mutex;
  std::vector<std::string> lines;
  sdk::SetTraceHook([&](const sdk::SdkCall& call) {
    std::lock_guard lock(mutex);
    lines.push_back(call.ToJson().dump());
  });
  auto ads = std::make_shared<sdk::FakeMobileAds>();
  ads->SetInitializeDelay(0.001);
  // The completion is recorded even though no callback was passed.
  ads->Initialize(nullptr);
  // The completion must be traced before the analytics call, or the order of the lines below would
  // not be fixed.
  ASSERT_TRUE(ads->WaitIdle());
  sdk::FakeAppAnalyticsPlugin analytics;
  analytics.LogEvent("e");
  sdk::SetTraceHook(nullptr);
  analytics.LogEvent("not traced");
  std::lock_guard lock(mutex);
  // Initialize, its completion and the first event make three; the event logged after the hook was
  // cleared is missing.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find(R"("sdk":"ads","call":"Initialize")"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(R"("callback":"OnInitializationComplete")"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(R"("sdk":"appanalytics","call":"logEvent","args":{"name":"e"})"), std::string::npos)
      << lines[2];
}

}  // namespace
