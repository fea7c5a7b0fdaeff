/*
 * Starts the engine services from one options struct and checks that each value arrives where it
 * is used, then stops them and inspects what was left on disk. StartServices must run before
 * preferences are written, and StopServices closes the trace and can dump the preferences. A bad
 * option makes the start report failure without preventing the store from opening.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/Files.h"
#include "engine/io/TempFolder.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/platform/Services.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

TEST(Services, CommandLineValuesReachEveryService) {
  enginetest::TempFolder folder;
  ServiceOptions options;
  options.dataDir = (folder.path() / "data").string();
  options.platform = "ios";
  options.lang = "zh";
  options.seed = 7;
  options.trace = (folder.path() / "trace.jsonl").string();
  ASSERT_TRUE(StartServices(options));
  EXPECT_EQ(Files::dataFolder(), folder.path() / "data");
  EXPECT_EQ(Platform::platform(), RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(Platform::systemLanguage(), SystemLanguage::ChineseSimplified);
  EXPECT_EQ(Random::seed(), 7u);
  EXPECT_TRUE(Trace::IsOpen());
  PlayerPrefs::SetString("UserInfo", "{}");
  PlayerPrefs::SetInt("fpg", 1);

  const auto dump = folder.path() / "prefs.json";
  ASSERT_TRUE(StopServices(dump.string()));
  EXPECT_FALSE(Trace::IsOpen());
  std::ifstream in(dump);
  // Parsing and dumping again removes any difference in whitespace, while ordered_json keeps the
  // key order of the file. The value {} stays a quoted string and is not expanded into an object.
  EXPECT_EQ(nlohmann::ordered_json::parse(in).dump(), R"({"UserInfo":"{}","fpg":1})");
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "data" / PlayerPrefs::kFileName));

  // Stopping the services is not relied on to reset these overrides, which would otherwise reach
  // later tests.
  Platform::SetPlatform(RuntimePlatform::Android);
  Platform::ClearSystemLanguage();
}

TEST(Services, BadOptionValuesAreReported) {
  enginetest::TempFolder folder;
  ServiceOptions options;
  options.dataDir = folder.path().string();
  options.platform = "windows";
  options.lang = "klingon";
  Log::SetEnabled(false);
  std::vector<std::string> errors;
  // Sinks still receive messages while logging is disabled, so the errors can be collected here.
  int sink = Log::AddSink([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Error) errors.emplace_back(m);
  });
  EXPECT_FALSE(StartServices(options));
  Log::RemoveSink(sink);
  Log::SetEnabled(true);
  // Both bad values are reported in one start, platform first, so the first error does not end the
  // checking.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("--platform"), std::string::npos);
  EXPECT_NE(errors[1].find("--lang"), std::string::npos);
  EXPECT_EQ(Platform::platform(), RuntimePlatform::Android);
  EXPECT_TRUE(PlayerPrefs::IsOpen());  // what could start did
  EXPECT_TRUE(StopServices());
}
