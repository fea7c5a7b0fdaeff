/*
 * Checks which analytics events reach a fake SDK, through the manager and through the static tool.
 * The manager sends nothing until its dependency check reports the SDK as available, and a timed
 * event pairs a start with a later end to send the seconds between them. Time comes from a
 * variable the tests set, so durations are exact. Sent events are turned into short strings and
 * compared as whole lists, which also catches extra or misordered ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "NuboFramework/AnalyticsTool.h"
#include "NuboFramework/PlatformServices.h"
#include "Scripts/Manager/FirbaseManager.h"
#include "engine/core/Application.h"
#include "engine/io/Files.h"
#include "engine/log/Trace.h"
#include "engine/time/Time.h"
#include "game/ads/AdsFixture.h"
#include "sdk/FakeAnalytics.h"

namespace {

using Rindle::Manager::FirbaseManager;

class AnalyticsTest : public ads_test::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    analytics = std::make_shared<sdk::FakeAnalytics>();
    analytics->SetDependencyResult(sdk::DependencyStatus::Available, 0.0);
    sdk::SetAnalytics(analytics);
    // The clock reads the fixture's own field, so TearDown has to unset it before the fixture is
    // destroyed.
    engine::Time::SetRealtimeClock([this] { return now; });
  }
  void TearDown() override {
    analytics->WaitIdle();
    engine::Time::SetRealtimeClock(nullptr);
    // Forgets the tool's remembered SDK lookup, which would otherwise carry over into the next
    // test.
    AnalyticsTool::Reset();
    AdsFixture::TearDown();
  }
  // A manager whose dependency check has answered.
  std::unique_ptr<FirbaseManager> Manager() {
    auto m = std::make_unique<FirbaseManager>();
    m->Init();
    EXPECT_TRUE(analytics->WaitIdle());
    return m;
  }
  // "name" or "name|param=value" per sent event.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    for (const auto& r : analytics->recorder().Records()) {
      std::ostringstream s;
      s << r.name;
      // An event with a duration of 2.5 reads as "d|time=2.5".
      if (r.parameterName) s << "|" << *r.parameterName << "=" << r.value;
      out.push_back(s.str());
    }
    return out;
  }

  std::shared_ptr<sdk::FakeAnalytics> analytics;
  double now = 100.0;
};

TEST_F(AnalyticsTest, NothingIsSentBeforeTheDependencyCheckReportsAvailable) {
  // The delay of 0.2 seconds leaves a gap in which the events below come before the answer.
  analytics->SetDependencyResult(sdk::DependencyStatus::Available, 0.2);
  FirbaseManager m;
  m.Init();
  m.LogEvent("地图");
  m.LogEvent("教室", true);
  // The event still appears in the log although it is not sent.
  EXPECT_TRUE(Logged("E:----------------地图"));
  ASSERT_TRUE(analytics->WaitIdle());
  EXPECT_TRUE(m.isFirebaseInit());
  m.EndTimeEvent("教室");  // its start was never recorded
  m.LogEvent("地图");
  // The early events are dropped, not queued. With no start time on record, the end goes out as a
  // plain end event without a duration.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"结束教室", "地图"}));
}

// A failed check holds for timed and untimed events alike, and the status is named in the log.
TEST_F(AnalyticsTest, UnavailableDependenciesSendNothingForTheRun) {
  analytics->SetDependencyResult(sdk::DependencyStatus::UnavailableMissing, 0.0);
  auto m = Manager();
  EXPECT_FALSE(m->isFirebaseInit());
  m->LogEvent("a");
  m->LogEvent("b", true);
  m->EndTimeEvent("b");
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Logged("UnavailableMissing"));
}

TEST_F(AnalyticsTest, TimedEventsTable) {
  struct Step {
    enum Kind { Start, StartUntimed, End } kind;
    double at;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> sent;
  };
  // "timed" starts at 100 and ends at 112.5, so it sends 12.5. In "restart" the start at 104 does
  // not replace the one at 100, so the end at 110 sends 10, not 6. An end uses up its start, so a
  // second end has no duration.
  const Case cases[] = {
      {"timed", {{Step::Start, 100}, {Step::End, 112.5}}, {"开始教室", "时长教室|time=12.5"}},
      {"untimed", {{Step::StartUntimed, 100}, {Step::End, 105}}, {"开始教室", "结束教室"}},
      // The second start keeps the first time and still sends its start event.
      {"restart", {{Step::Start, 100}, {Step::Start, 104}, {Step::End, 110}},
       {"开始教室", "开始教室", "时长教室|time=10"}},
      {"end twice", {{Step::Start, 100}, {Step::End, 101}, {Step::End, 102}}, {"开始教室", "时长教室|time=1", "结束教室"}},
      {"never started", {{Step::End, 100}}, {"结束教室"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    analytics->recorder().Clear();
    // A new manager for each case, so no running timer carries over.
    auto m = Manager();
    for (const auto& step : c.steps) {
      now = step.at;
      if (step.kind == Step::End)
        m->EndTimeEvent("教室");
      else
        m->LogEvent("教室", step.kind == Step::Start);
    }
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_TRUE(m->timer().empty());
  }
  // This line comes from the "restart" case, where a start arrives while the same event is still
  // being timed.
  EXPECT_TRUE(Logged("E:重复计时或未结束计时！！！"));
}

TEST_F(AnalyticsTest, EventsReachTheTraceAndTheDataFolderFile) {
  auto folder = std::filesystem::temp_directory_path() / ("ads-analytics-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto previousFolder = engine::Files::dataFolder();
  // The data folder is moved first so that the analytics file lands in the scratch folder.
  ASSERT_TRUE(engine::Files::SetDataFolder(folder));
  ASSERT_TRUE(engine::Trace::Open((folder / "trace.jsonl").string()));
  engine::Application::SetPlaying(true);
  NuboFWK::PlatformServices::ResetForTests();
  NuboFWK::PlatformServices::EnsureEngineHooks();

  auto m = Manager();
  m->LogEvent("推荐");
  m->LogEvent("教室", true);
  now = 103;
  m->EndTimeEvent("教室");

  engine::Application::SetPlaying(false);
  // The trace is closed before it is read back, so that everything written to it is in the file.
  engine::Trace::Close();
  sdk::RemoveEngineHooks();
  NuboFWK::PlatformServices::ResetForTests();
  // An empty path means that no folder was set before, so there is nothing to restore.
  if (!previousFolder.empty()) engine::Files::SetDataFolder(previousFolder);
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  std::string trace = read(folder / "trace.jsonl");
  std::string file = read(folder / sdk::FakeAnalytics::kFileName);
  for (const std::string& text : {trace, file}) {
    EXPECT_NE(text.find("推荐"), std::string::npos) << text;
    EXPECT_NE(text.find("时长教室"), std::string::npos) << text;
  }
  EXPECT_NE(trace.find("\"analytics\""), std::string::npos) << trace;
  std::filesystem::remove_all(folder);
}

TEST_F(AnalyticsTest, AnalyticsToolLooksTheSdkUpOnce) {
  analytics->SetLinked(false);
  AnalyticsTool::LogEvent("a");
  // The first call looks for the SDK and remembers the answer, even a negative one.
  EXPECT_EQ(AnalyticsTool::available, false);
  analytics->SetLinked(true);  // the lookup is not repeated
  AnalyticsTool::LogEvent("b");
  EXPECT_TRUE(Sent().empty());

  AnalyticsTool::Reset();
  AnalyticsTool::LogEvent("c");
  AnalyticsTool::LogDuration("d", 2.5f);
  // Events logged while the SDK counted as absent are lost; only those after the reset are sent.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"c", "d|time=2.5"}));
}

}  // namespace
