/*
 * Exercises the fake analytics sinks: the scripted dependency check, which answers on the sink's
 * own thread, and the recorder that keeps events in memory, passes them to a mirror and writes
 * them to a file as one JSON object per line. The file tests log into a temporary folder and parse
 * the lines back while the sink is still alive, so they rely on each event being written out by
 * the time LogEvent returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "SdkTestSupport.h"
#include "sdk/FakeAnalytics.h"
#include "sdk/FakeAppManagerPlugin.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own for each test. The sinks append, so lines left in a shared folder would
// upset the line counts. Declare it before the sink, as the tests do, so that it is destroyed
// last.
class TempDir {
 public:
  TempDir() {
    path = fs::temp_directory_path() /
           ("sdk-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(path);
  }
  ~TempDir() {
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// A missing file yields an empty list, while a blank or malformed line makes parse throw and fails
// the test.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(FakeAnalytics, DependencyCheckAnswersTheScriptedStatusOnATaskThread) {
  for (auto status : {sdk::DependencyStatus::Available, sdk::DependencyStatus::UnavailableMissing}) {
    sdk::FakeAnalytics analytics;
    analytics.SetDependencyResult(status, 0.002);
    sdktest::Recorder rec;
    analytics.CheckAndFixDependenciesAsync([&](sdk::DependencyStatus s) { rec.Add(sdk::ToString(s)); });
    // The answer arrives from another thread, so wait for it before reading the first item.
    ASSERT_TRUE(rec.WaitCount(1));
    EXPECT_EQ(rec.Items()[0], sdk::ToString(status));
    EXPECT_EQ(rec.Threads()[0], analytics.thread().id());
    EXPECT_NE(rec.Threads()[0], std::this_thread::get_id());
  }
}

TEST(FakeAnalytics, RecordsEventsInMemoryInTheFileAndInTheMirror) {
  TempDir dir;
  sdk::FakeAnalytics analytics;
  analytics.SetDataFolder(dir.path);
  std::vector<std::string> mirrored;
  analytics.recorder().SetMirror([&](const sdk::AnalyticsRecord& r) { mirrored.push_back(r.name); });

  analytics.LogEvent("开始美术室");
  analytics.LogEvent("时长美术室", "time", 12.5f);

  auto records = analytics.recorder().Records();
  ASSERT_EQ(records.size(), 2u);
  // An event without a parameter has none in memory and no "param" key in the file, rather than an
  // empty one.
  EXPECT_FALSE(records[0].parameterName);
  EXPECT_EQ(*records[1].parameterName, "time");
  EXPECT_FLOAT_EQ(records[1].value, 12.5f);
  EXPECT_EQ(mirrored, (std::vector<std::string>{"开始美术室", "时长美术室"}));

  // A second sink appends to the same file rather than replacing it.
  sdk::FakeAnalytics later;
  later.SetDataFolder(dir.path);
  later.LogEvent("结束美术室");

  auto lines = ReadLines(dir.path / sdk::FakeAnalytics::kFileName);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "开始美术室");
  EXPECT_FALSE(lines[0].contains("param"));
  EXPECT_EQ(lines[1]["param"], "time");
  EXPECT_DOUBLE_EQ(lines[1]["value"].get<double>(), 12.5);
  EXPECT_EQ(lines[2]["event"], "结束美术室");
}

TEST(FakeAnalytics, UnwritableFileIsSkippedAndEventsStillRecorded) {
  sdk::FakeAnalytics analytics;
  analytics.recorder().SetOutputFile("/nonexistent-folder-for-sdk-test/analytics.jsonl");
  analytics.LogEvent("a");
  // The second event shows that recording goes on after a write has already failed.
  analytics.LogEvent("b");
  EXPECT_EQ(analytics.recorder().Names(), (std::vector<std::string>{"a", "b"}));
}

TEST(FakeAppAnalyticsPlugin, KeepsEachValueInItsOwnType) {
  TempDir dir;
  sdk::FakeAppAnalyticsPlugin plugin;
  plugin.recorder().SetOutputFile(dir.path / "plugin.jsonl");
  plugin.Start();
  plugin.LogEvent("plain");
  plugin.LogEvent("text", "p", sdk::PluginValue{std::string("v")});
  plugin.LogEvent("int", "p", sdk::PluginValue{3});
  plugin.LogEvent("bool", "p", sdk::PluginValue{true});
  plugin.LogEvent("float", "p", sdk::PluginValue{0.5f});
  EXPECT_TRUE(plugin.started());
  auto lines = ReadLines(dir.path / "plugin.jsonl");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["source"], "appanalytics");
  EXPECT_EQ(lines[1]["value"], "v");
  EXPECT_EQ(lines[2]["value"], 3);
  // JSON booleans and numbers never compare equal, so a value stored as 1 would fail here.
  EXPECT_EQ(lines[3]["value"], true);
  EXPECT_DOUBLE_EQ(lines[4]["value"].get<double>(), 0.5);
}

}  // namespace
