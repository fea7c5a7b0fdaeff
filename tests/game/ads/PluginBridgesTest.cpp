/*
 * Checks the bridges between game code and the platform plugins for alerts, rating, store links,
 * the user centre and start-up. Fakes stand in for the plugins and record calls; some answer from
 * their own threads. Dialog and verification answers follow one path: the plugin thread posts
 * them, and a later Run(1) delivers them on the main thread. Tests therefore wait for the fake to
 * go idle, check that nothing has run yet, then advance a frame. Clients and callbacks are static,
 * so the fixture clears them before and after each test.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Alert/MyAlert.h"
#include "NuboFramework/ATT.h"
#include "NuboFramework/NuboUtils.h"
#include "NuboFramework/NuboUtilsClient.h"
#include "NuboFramework/PlatformServices.h"
#include "engine/core/Scene.h"
#include "NuboPlugins/NuboUser/NuboUser.h"
#include "NuboPlugins/NuboUser/NuboUserClient.h"
#include "engine/core/Object.h"
#include "game/ads/AdsFixture.h"
#include "sdk/FakeAlertPlugin.h"
#include "sdk/FakeAppManagerPlugin.h"
#include "sdk/FakeUtilsPlugin.h"

namespace {

using NuboFWK::Utils::NuboUtils;
using Vessa::UC::NuboUser;

class PluginBridgesTest : public ads_test::AdsFixture {
 protected:
  // The cached clients are dropped so that they are made again during the test, against the fakes
  // installed here. URL opens are written to the same order log as the callbacks, which lets tests
  // compare their sequence.
  void SetUp() override {
    AdsFixture::SetUp();
    alert = std::make_shared<sdk::FakeAlertPlugin>();
    sdk::SetAlertPlugin(alert);
    utils = std::make_shared<sdk::FakeUtilsPlugin>();
    sdk::SetUtilsPlugin(utils);
    appManager = std::make_shared<sdk::FakeAppManagerPlugin>();
    sdk::SetAppManagerPlugin(appManager);
    appAnalytics = std::make_shared<sdk::FakeAppAnalyticsPlugin>();
    sdk::SetAppAnalyticsPlugin(appAnalytics);
    engine::Platform::SetOpenURLHandler([this](const std::string& url) { Note("open:" + url); });
    NuboUtils::SetClient(nullptr);
    NuboUser::ResetForTests();
    MyAlert::CallBack = nullptr;
  }
  // The fakes are drained before the handlers are cleared, so that no plugin thread is still
  // delivering an answer while the shared state is taken down.
  void TearDown() override {
    alert->WaitIdle();
    utils->WaitIdle();
    appManager->WaitIdle();
    engine::Platform::SetOpenURLHandler(nullptr);
    engine::Platform::ClearSystemLanguage();
    NuboUtils::SetClient(nullptr);
    NuboUser::ResetForTests();
    MyAlert::CallBack = nullptr;
    AdsFixture::TearDown();
  }

  std::shared_ptr<sdk::FakeAlertPlugin> alert;
  std::shared_ptr<sdk::FakeUtilsPlugin> utils;
  std::shared_ptr<sdk::FakeAppManagerPlugin> appManager;
  std::shared_ptr<sdk::FakeAppAnalyticsPlugin> appAnalytics;
};

// The button index reaches the handler as -(index + 1). The first dialog is answered with index 1,
// giving -2; the second with index 0, giving -1, which its handler multiplies by 10 to -10. The
// factor shows which handler received which answer.
TEST_F(PluginBridgesTest, AlertAnswerRunsOnTheMainThreadInTheNextDrain) {
  std::vector<std::pair<int, bool>> answers;  // index, on the main thread
  MyAlert::CallBack = [&](int index) { answers.emplace_back(index, engine::MainThreadQueue::IsMainThread()); };
  sdk::Dialogs::PushAnswer(sdk::DialogAnswer{1});  // the affirmative (second) button
  // The texts are the title, the message, then the button labels in index order.
  MyAlert::GetInstance()->ShowAlertDialog({"退出", "是否推出游戏？", "否", "是"});
  MyAlert::CallBack = nullptr;  // the dialog keeps the handler it was shown with
  sdk::Dialogs::PushAnswer(sdk::DialogAnswer{0});
  MyAlert::Show({"Exit", "Exit the game?", "No", "Yes"},
                [&](int index) { answers.emplace_back(index * 10, engine::MainThreadQueue::IsMainThread()); });
  ASSERT_TRUE(alert->WaitIdle());
  EXPECT_TRUE(answers.empty());  // the plugin's thread only posted it
  EXPECT_TRUE(Logged("I:Button tapped: -2"));
  Run(1);
  EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{-2, true}, {-10, true}}));
}

// Each refusal has its own log line, and neither reaches the plugin, so the count is still 0 after
// both. The platform is set back to Android before the valid call, which is the only one that
// needs a queued answer.
TEST_F(PluginBridgesTest, AlertRefusesTooFewTextsAndOtherPlatforms) {
  MyAlert* dialog = MyAlert::GetInstance();
  dialog->ShowAlertDialog({"a", "b"});
  EXPECT_TRUE(Logged("E:AlertView requires at least 3 strings"));
  engine::Platform::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
  dialog->ShowAlertDialog({"a", "b", "c"});
  EXPECT_TRUE(Logged("W:AlertView not supported on this platform"));
  EXPECT_EQ(alert->calls().Count("showAlertView"), 0u);
  engine::Platform::SetPlatform(engine::RuntimePlatform::Android);
  sdk::Dialogs::PushAnswer(sdk::DialogAnswer{0});
  dialog->ShowAlertDialog({"a", "b", "c"});  // exactly three: a one-button dialog
  EXPECT_EQ(alert->calls().Count("showAlertView"), 1u);
}

TEST_F(PluginBridgesTest, AlertComponentIsRemadeAfterTheWorldIsTornDown) {
  // Ids are compared instead of pointers because a new component could be given the address of the
  // destroyed one.
  int first = MyAlert::GetInstance()->GetInstanceID();
  EXPECT_EQ(MyAlert::GetInstance()->GetInstanceID(), first);
  Reset();
  EXPECT_NE(MyAlert::GetInstance()->GetInstanceID(), first);
}

// Both Chinese variants get the Chinese text, and the other languages tested get English. Button 1
// runs onClose and then opens the store page; button 0 runs neither, so onClose is not a general
// notice that the dialog closed.
TEST_F(PluginBridgesTest, RatePromptPicksTheLanguageAndRunsOnlyForTheAffirmativeButton) {
  struct Case {
    engine::SystemLanguage language;
    size_t button;
    std::string title;
    std::vector<std::string> after;
  };
  const std::string rate = "open:market://details?id=" + engine::Platform::identifier() + "&showAllReviews=true";
  const Case cases[] = {
      {engine::SystemLanguage::ChineseSimplified, 1, "请给个好评吧", {"onClose", rate}},
      {engine::SystemLanguage::ChineseTraditional, 0, "请给个好评吧", {}},
      {engine::SystemLanguage::English, 1, "Rate this game", {"onClose", rate}},
      {engine::SystemLanguage::Japanese, 0, "Rate this game", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title + " " + std::to_string(c.button));
    order.clear();
    utils->calls().Clear();
    engine::Platform::SetSystemLanguage(c.language);
    // Queued before the prompt is shown, because the fake answers from its own thread without
    // waiting for the test.
    sdk::Dialogs::PushAnswer(sdk::DialogAnswer{c.button});
    NuboUtils::ShowRateAlert([this] { Note("onClose"); });
    ASSERT_TRUE(utils->WaitIdle());
    EXPECT_TRUE(Order().empty());  // handed to the main thread
    Run(1);
    EXPECT_EQ(Order(), c.after);
    auto calls = utils->calls().Snapshot();
    // Looked up by name because other plugin calls, such as setActivity, may be recorded ahead of
    // it.
    auto shown = std::find_if(calls.begin(), calls.end(), [](const auto& r) { return r.name == "showAlert"; });
    ASSERT_NE(shown, calls.end());
    EXPECT_EQ(shown->args["title"], c.title);
    const bool zh = c.title == "请给个好评吧";
    EXPECT_EQ(shown->args["btns"], nlohmann::ordered_json(zh ? std::vector<std::string>{"稍后提醒", "给好评"}
                                                             : std::vector<std::string>{"Remind Me Later", "Rate it Now"}));
  }
}

// Each close has to keep the callback that was set when it happened. With one shared pending slot,
// the second close would overwrite the first before the frame ran, and first:0 would be lost.
// Joining each thread before the callback is replaced fixes the order of the two closes.
TEST_F(PluginBridgesTest, TwoAlertClosesWithinOneFrameRunBothInOrder) {
  auto client = std::make_shared<NuboFWK::Utils::NuboUtilsClient>();
  auto listener = client->alertCloseListener();
  listener->SetOnClosedCallback([this](int i) { Note("first:" + std::to_string(i)); });
  std::thread([&] { listener->OnClosed(0); }).join();
  listener->SetOnClosedCallback([this](int i) { Note("second:" + std::to_string(i)); });
  std::thread([&] { listener->OnClosed(1); }).join();
  Run(1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"first:0", "second:1"}));
  Run(1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"first:0", "second:1"})) << "each close runs once";
}

// OpenInStore passes its address through unchanged, while Jump2Update builds a market link from
// the app identifier, without the reviews parameter the rating prompt adds. Both open within the
// call, so no frame is run. The single setActivity shows that they share one client.
TEST_F(PluginBridgesTest, StoreLinksGoToTheUrlOpener) {
  NuboUtils::OpenInStore("https://example.com/app");
  NuboUtils::Jump2Update();
  EXPECT_EQ(Order(), (std::vector<std::string>{"open:https://example.com/app",
                                               "open:market://details?id=" + engine::Platform::identifier()}));
  EXPECT_EQ(utils->calls().Count("setActivity"), 1u);
}

TEST_F(PluginBridgesTest, UserCentreContinuesAtOnceAndMakesOneClient) {
  bool continued = false;
  // Called before the start-up hook: the client is made first instead of failing.
  NuboUser::ShowPrivacyAtFirst([&] { continued = true; });
  // Checked without running a frame: the continuation has to run inside the call.
  EXPECT_TRUE(continued);
  auto client = NuboUser::client();
  NuboUser::DoInit();
  NuboUser::DoInit();
  EXPECT_EQ(NuboUser::client(), client);
  // Client creation binds the activity, so one call in total shows that neither DoInit made a
  // second client.
  EXPECT_EQ(appManager->calls().Count("changeActivity"), 1u);
  EXPECT_TRUE(appAnalytics->started());
  // The cast views the client through the plugin's interface, so this compares the identity of the
  // same object.
  EXPECT_EQ(appManager->boundClient(), std::dynamic_pointer_cast<sdk::IRemoteClient>(client));
}

// The pending action is a single slot: the second request replaces the first, whose action never
// runs. Two requests still lead to just one run, in the next frame.
TEST_F(PluginBridgesTest, ParentVerifyRunsTheLatestActionOnTheMainThread) {
  appManager->SetParentVerifyResult(true, 0.0);
  NuboUser::DoInit();
  bool ok = false;
  NuboUser::ShowParentVerify([this] { Note("first"); });
  NuboUser::ShowParentVerify([this, &ok] {
    ok = engine::MainThreadQueue::IsMainThread();
    Note("second");
  });
  ASSERT_TRUE(appManager->WaitIdle());
  EXPECT_TRUE(Order().empty());
  Run(1);
  EXPECT_EQ(Order(), std::vector<std::string>{"second"});
  EXPECT_TRUE(ok);
}

// Overload choice is the risk here. In C++ a string literal converts to bool by a built-in
// conversion, which beats the user-defined one to std::string, so without a suitable overload
// "text" would be logged as true.
TEST_F(PluginBridgesTest, UserCentreEventsKeepTheirValueTypes) {
  NuboUser::LogEvent("a");
  NuboUser::LogEvent("b", "p", "text");  // a literal stays a text
  NuboUser::LogEvent("c", "p", 3);
  NuboUser::LogEvent("d", "p", true);
  auto records = appAnalytics->recorder().Records();
  // Stops the test before the indexing below if a record is missing. The first event has no
  // parameter, so only its presence is checked.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[1].typedValue, "text");
  EXPECT_EQ(records[2].typedValue, 3);
  EXPECT_EQ(records[3].typedValue, true);
}

// Needs no fixture, as nothing is posted or scheduled. A null action is accepted, and the class is
// reached through both of its namespaces.
TEST(ATTTest, OnReadyRunsTheActionBeforeReturning) {
  NuboFWK::ATT::OnReady(nullptr);
  bool ran = false;
  NuboFWK::Utils::ATT::OnReady([&] { ran = true; });
  EXPECT_TRUE(ran);
}

}  // namespace

namespace {

// The hook acts in a frame, not at installation, so a scene is made active first and then one
// frame is run. Installing twice must still give one changeActivity.
TEST_F(PluginBridgesTest, StartUpHookMakesTheUserCentreClientOnceTheFirstSceneIsActive) {
  NuboFWK::PlatformServices::ResetForTests();
  NuboFWK::PlatformServices::InstallFrameHooks();
  NuboFWK::PlatformServices::InstallFrameHooks();  // idempotent
  engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Logo"));
  Run(1);
  EXPECT_TRUE(NuboUser::inited());
  EXPECT_EQ(appManager->calls().Count("changeActivity"), 1u);
  // Clearing the client makes a repeat visible: if the hook were still registered, the next two
  // frames would create the client again and inited() would be true.
  NuboUser::ResetForTests();
  Run(2);  // it ran once and is gone
  EXPECT_FALSE(NuboUser::inited());
  // Hook registration is static and is not covered by the fixture's TearDown, so it is cleared
  // here for the tests that follow.
  NuboFWK::PlatformServices::ResetForTests();
}

}  // namespace
