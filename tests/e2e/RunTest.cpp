// Black-box runs of the real executable: the start-up chain, the title's play button, the
// stored user record and the command line's refusals, read back through --trace and
// --dump-prefs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int exitCode = -1;
  std::vector<nlohmann::json> trace;
  nlohmann::json prefs;

  std::vector<std::string> Scenes() const {
    std::vector<std::string> out;
    for (const auto& line : trace)
      if (line.value("kind", "") == "scene") out.push_back(line.value("name", ""));
    return out;
  }
};

class E2E : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("schooltown_e2e_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "data");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }

  // Runs schooltown headless on a small screen (fast software drawing) with the given extra
  // arguments; the data folder persists between runs of one test.
  RunResult Start(std::vector<std::string> args) {
    std::vector<std::string> argv = {SCHOOLTOWN_BINARY, "--headless", "--size", "320x180",
                                     "--data-dir", (m_dir / "data").string(),
                                     "--trace", (m_dir / "trace.jsonl").string(),
                                     "--dump-prefs", (m_dir / "prefs.json").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    fs::remove(m_dir / "trace.jsonl");
    fs::remove(m_dir / "prefs.json");
    RunResult run;
    pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("SDL_VIDEODRIVER", "dummy", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::unsetenv("SCHOOLTOWN_PROMO_SERVER");
      std::vector<char*> raw;
      for (auto& a : argv) raw.push_back(a.data());
      raw.push_back(nullptr);
      std::string log = (m_dir / "stderr.txt").string();
      if (std::freopen(log.c_str(), "w", stderr) == nullptr) ::_exit(126);
      ::execv(raw[0], raw.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream trace(m_dir / "trace.jsonl");
    for (std::string line; std::getline(trace, line);)
      if (!line.empty()) run.trace.push_back(nlohmann::json::parse(line));
    std::ifstream prefs(m_dir / "prefs.json");
    if (prefs) run.prefs = nlohmann::json::parse(prefs, nullptr, false);
    return run;
  }

  fs::path WriteScript(const std::string& text) {
    auto p = m_dir / "input.json";
    std::ofstream(p) << text;
    return p;
  }

  fs::path m_dir;
};

TEST_F(E2E, LogosLeadToTheTitleAndPlayLeadsToTheMap) {
  auto script = WriteScript(R"([{"scene": "Start", "at": 1.0, "tapObject": "Canvas/play"}])");
  RunResult run = Start({"--seconds", "12", "--input", script.string()});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.Scenes(), (std::vector<std::string>{"Logo", "Start", "Map"}));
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
