/*
 * Checks where the SDK layer meets the engine: how a recorded call becomes a trace line, how
 * installed hooks carry records and links, and when the analytics folder can be set. The
 * end-to-end test opens the trace and sets the url opener before it installs the hooks, and closes
 * the trace before it reads the file back. The tests that replace global providers call ResetAll
 * first and last, so that nothing leaks into other tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/log/Trace.h"
#include "engine/platform/Platform.h"
#include "sdk/FakeAnalytics.h"
#include "sdk/FakeAppManagerPlugin.h"
#include "sdk/FakeMobileAds.h"
#include "sdk/Sdk.h"

namespace {

namespace fs = std::filesystem;

TEST(EngineHooks, TraceLinesByKind) {
  struct Case {
    sdk::SdkCall call;
    std::string kind;
    std::string payload;
  };
  auto make = [](std::string sdkName, std::string name, nlohmann::ordered_json args, bool callback = false) {
    sdk::SdkCall c;
    c.sdk = std::move(sdkName);
    c.name = std::move(name);
    c.args = std::move(args);
    c.callback = callback;
    return c;
  };
  // Event logging gives a flat analytics line in which name becomes event and property becomes
  // param. Calls of the ads SDK become ad lines, and the rest are sdk lines that carry the SDK's
  // name, including analytics calls that log no event. Empty arguments are left out, and the
  // callback flag moves the name from call to callback.
  const Case cases[] = {
      {make("analytics", "LogEvent", {{"name", "播放激励视频"}}), "analytics", R"({"event":"播放激励视频"})"},
      {make("analytics", "LogEvent", {{"name", "时长A"}, {"param", "time"}, {"value", 2.5}}), "analytics",
       R"({"event":"时长A","param":"time","value":2.5})"},
      {make("appanalytics", "logEvent", {{"name", "x"}, {"property", "p"}, {"value", true}}), "analytics",
       R"({"event":"x","param":"p","value":true,"source":"appanalytics"})"},
      {make("ads", "LoadInterstitial", {{"adUnitId", "u"}}), "ad", R"({"call":"LoadInterstitial","args":{"adUnitId":"u"}})"},
      {make("ads", "OnAdFullScreenContentClosed", nlohmann::ordered_json::object(), true), "ad",
       R"({"callback":"OnAdFullScreenContentClosed"})"},
      {make("alert", "onButtonTapped", {{"index", -2}}, true), "sdk",
       R"({"sdk":"alert","callback":"onButtonTapped","args":{"index":-2}})"},
      {make("analytics", "CheckAndFixDependenciesAsync", nlohmann::ordered_json::object()), "sdk",
       R"({"sdk":"analytics","call":"CheckAndFixDependenciesAsync"})"},
  };
  for (const auto& c : cases) {
    auto [kind, payload] = sdk::TraceLine(c.call);
    EXPECT_EQ(kind, c.kind) << c.call.name;
    // The dumps are compared as text, so key order matters; this is why the arguments are built as
    // ordered_json.
    EXPECT_EQ(payload.dump(), c.payload) << c.call.name;
  }
}

TEST(EngineHooks, RecordsReachTheTraceAndLinksTheUrlOpener) {
  sdk::ResetAll();
  // The process id keeps test processes that run at the same time from sharing a file.
  fs::path file = fs::temp_directory_path() / ("sdk-trace-" + std::to_string(::getpid()) + ".jsonl");
  ASSERT_TRUE(engine::Trace::Open(file.string()));
  auto opener = std::make_shared<sdk::DesktopUrlOpener>();
  std::vector<std::string> launched;
  // With a display reported and the launcher replaced, an accepted link ends up in the list and no
  // browser starts.
  opener->SetDisplayCheck([] { return true; });
  opener->SetLauncher([&](const std::vector<std::string>& argv) {
    launched.push_back(argv.at(1));
    return true;
  });
  sdk::SetUrlOpener(opener);
  sdk::InstallEngineHooks();

  sdk::FakeAnalytics analytics;
  analytics.LogEvent("开始Map");
  // The market link is rewritten to the store's web address before launch. The javascript link is
  // refused: it leaves a trace line with the reason but never reaches the launcher.
  engine::Platform::OpenURL("market://details?id=com.a.b");
  engine::Platform::OpenURL("javascript:x");
  sdk::RemoveEngineHooks();
  analytics.LogEvent("after removal");
  // The trace must be closed before the file is read, so that its lines are complete on disk.
  engine::Trace::Close();

  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  fs::remove(file);

  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0]["kind"], "analytics");
  EXPECT_EQ(lines[0]["event"], "开始Map");
  EXPECT_EQ(lines[1]["kind"], "sdk");
  EXPECT_EQ(lines[1]["sdk"], "url");
  EXPECT_EQ(lines[2]["args"]["refused"], "scheme not allowed");
  // Lines without an event yield the empty default here, so the check can run over every kind of
  // line.
  for (const auto& l : lines) EXPECT_NE(l.value("event", ""), "after removal");
  EXPECT_EQ(launched, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.a.b"}));
  sdk::ResetAll();
}

TEST(EngineHooks, AnalyticsDataFolderNeedsTheFake) {
  sdk::ResetAll();
  fs::path dir = fs::temp_directory_path() / ("sdk-analytics-folder-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ASSERT_TRUE(sdk::SetAnalyticsDataFolder(dir.string()));
  sdk::Analytics()->LogEvent("e");
  // The file exists as soon as LogEvent returns, without a wait.
  EXPECT_TRUE(fs::exists(dir / sdk::FakeAnalytics::kFileName));

  // A valid analytics provider that is not the fake: it has no folder to set, so the call below
  // must return false.
  class Other : public sdk::IAnalytics {
    void CheckAndFixDependenciesAsync(std::function<void(sdk::DependencyStatus)>) override {}
    void LogEvent(const std::string&) override {}
    void LogEvent(const std::string&, const std::string&, float) override {}
  };
  sdk::SetAnalytics(std::make_shared<Other>());
  EXPECT_FALSE(sdk::SetAnalyticsDataFolder(dir.string()));
  fs::remove_all(dir);
  sdk::ResetAll();
}

}  // namespace
