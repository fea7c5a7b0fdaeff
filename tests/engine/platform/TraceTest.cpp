/*
 * Exercises the trace as a file of JSON lines, reading it back after it is closed. Events are kept
 * only between Open and Close, and error logs made in that time are added to the same file. Trace
 * and log state is shared by the whole process, so each test closes what it opened and restores
 * the logging switch or clock it changed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/io/TempFolder.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"

using engine::Trace;

namespace {

std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& p) {
  std::vector<nlohmann::ordered_json> lines;
  std::ifstream in(p);
  // Parsing throws on a malformed line, which fails the calling test.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
  return lines;
}

TEST(Trace, WritesOneJsonLinePerEventAndErrorLogs) {
  enginetest::TempFolder folder;
  const auto file = folder.path() / "trace.jsonl";
  Trace::Write("scene", {{"name", "lost"}});  // not open yet: dropped
  ASSERT_TRUE(Trace::Open(file.string()));
  Trace::Write("scene", {{"name", "Start"}});
  // The event's own kind wins over a field of the same name, so the line keeps "analytics" rather
  // than "ignored".
  Trace::Write("analytics", {{"event", "隐私政策按钮的点击次数"}, {"kind", "ignored"}});
  Trace::Write("ad", "banner");
  // Turning logging off does not keep errors out of the trace: the error below still becomes the
  // fourth line.
  engine::Log::SetEnabled(false);
  engine::Log::Info("not traced");
  engine::Log::Error("could not download file x : timeout\nsecond line");
  engine::Log::SetEnabled(true);
  Trace::Close();
  engine::Log::Error("after close");

  const auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].dump(), R"({"kind":"scene","name":"Start"})");
  EXPECT_EQ(lines[1]["kind"], "analytics");
  EXPECT_EQ(lines[1]["event"], "隐私政策按钮的点击次数");
  EXPECT_EQ(lines[2].dump(), R"({"kind":"ad","value":"banner"})");
  EXPECT_EQ(lines[3]["kind"], "error");
  // The line break is escaped inside the JSON string, so a two-line message still takes one line
  // of the file.
  EXPECT_EQ(lines[3]["message"], "could not download file x : timeout\nsecond line");
}

TEST(Trace, ConcurrentWritersNeverInterleave) {
  enginetest::TempFolder folder;
  const auto file = folder.path() / "trace.jsonl";
  ASSERT_TRUE(Trace::Open(file.string()));
  Trace::SetClock([] { return 1.5; });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value because the loop variable changes while the threads
    // run.
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) Trace::Write("analytics", {{"thread", t}, {"i", i}, {"pad", std::string(300, 'p')}});
    });
  }
  for (auto& th : threads) th.join();
  // Without a clock, events carry no "t" field, which the exact comparisons in the test above
  // depend on.
  Trace::SetClock({});
  Trace::Close();
  const auto lines = ReadLines(file);  // a torn line would fail to parse
  ASSERT_EQ(lines.size(), 800u);
  EXPECT_EQ(lines[0]["t"], 1.5);
}

TEST(Trace, UnwritablePathLeavesTraceClosed) {
  engine::Log::SetEnabled(false);
  EXPECT_FALSE(Trace::Open("/nonexistent-folder/trace.jsonl"));
  engine::Log::SetEnabled(true);
  EXPECT_FALSE(Trace::IsOpen());
}

}  // namespace
