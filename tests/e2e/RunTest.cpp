// Black-box runs of the real executable: the start-up chain, the title's play button, the
// stored user record and the command line's refusals, read back through --trace and
// --dump-prefs.
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using e2e::E2E;
using e2e::RunResult;

TEST_F(E2E, LogosLeadToTheTitleAndPlayLeadsToTheMap) {
  auto script = WriteScript(R"([{"scene": "Start", "at": 1.0, "tapObject": "Canvas/play"}])");
  RunResult run = Start({"--seconds", "12", "--input", script.string()});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.Scenes(), (std::vector<std::string>{"Logo", "Start", "Map"}));
}

// Headless runs are paced by game time, so the stand-in interstitial that Back shows closes
// one second of game time after it opened, however fast the machine runs.
TEST_F(E2E, TheInterstitialOfBackClosesAfterOneSecondOfGameTime) {
  e2e::Script script = NewScript();
  script.Play().EnterRoom("PlayGround").TapObject("PlayGround", 2.0, "Canvas/Back");
  RunResult run = Run(script, 30);
  ASSERT_EQ(run.exitCode, 0);
  double shown = -1, closed = -1;
  for (const auto& line : run.trace) {
    if (line.value("kind", "") != "ad") continue;
    if (shown < 0 && line.value("call", "") == "ShowInterstitial") shown = line.value("t", -1.0);
    if (shown >= 0 && closed < 0 && line.value("callback", "") == "OnAdFullScreenContentClosed")
      closed = line.value("t", -1.0);
  }
  ASSERT_GE(shown, 0) << "Back showed no interstitial";
  ASSERT_GE(closed, 0) << "the interstitial never closed";
  EXPECT_NEAR(closed - shown, 1.0, 2.5 / 60);
  EXPECT_EQ(run.Scenes().back(), "Map");
}

TEST_F(E2E, TheStoredUserRecordIsReadButNeverRewritten) {
  RunResult fresh = Start({"--seconds", "4"});
  ASSERT_EQ(fresh.exitCode, 0);
  EXPECT_FALSE(fresh.prefs.contains("UserInfo")) << "a fresh install stores no user record";

  // A record from an earlier install: the game raises its play count in memory only, so the
  // stored text stays as it was over two runs.
  const std::string stored =
      R"({"UserId":"u1","lastLogin":{"year":2026,"month":1,"day":2,"hour":3,"minute":4,"second":5},)"
      R"("curLogin":{"year":2026,"month":1,"day":2,"hour":3,"minute":4,"second":5},"playCount":1,"rewardCount":0})";
  ASSERT_TRUE(engine::PlayerPrefs::Open((m_dir / "data").string()));
  engine::PlayerPrefs::SetString("UserInfo", stored);
  engine::PlayerPrefs::Close();
  for (int i = 0; i < 2; ++i) {
    RunResult run = Start({"--seconds", "4"});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.Scenes().empty());
    EXPECT_EQ(run.Scenes().front(), "Logo");
    EXPECT_EQ(run.prefs.value("UserInfo", ""), stored) << "run " << i + 1;
  }
}

TEST_F(E2E, BadCommandLinesExitWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"}, {"--frames"}, {"--frames", "x"}, {"--size", "0x0"}, {"--lang", "fr"},
      {"--platform", "windows"}, {"--input", "/nonexistent/script.json"}};
  for (const auto& c : cases) {
    RunResult run = Start(c);
    EXPECT_EQ(run.exitCode, 2) << c.front() << (c.size() > 1 ? " " + c[1] : "");
  }
}

}  // namespace
