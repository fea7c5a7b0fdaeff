/*
 * Checks how locale names, option words and environment variables become platform and language
 * settings, how a device id is kept, and how seeded random numbers repeat. The settings, data
 * folder, hooks and generator are reached through static calls and outlive a single test. Tests
 * that change the language, platform or hooks therefore put them back before they end, and the
 * environment variables are saved first and restored last.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/io/Files.h"
#include "engine/io/TempFolder.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"

using engine::Platform;
using engine::RuntimePlatform;
using engine::SystemLanguage;

namespace {

// For Chinese, the region or script after the language code picks the variant: zh_HK.Big5 gives
// Traditional, zh-Hans-CN gives Simplified, and bare zh falls back to Simplified. Encoding and
// modifier suffixes such as .UTF-8 or @euro do not change the result. The C and POSIX locales
// count as English, and an unlisted code gives Unknown.
TEST(Platform, LanguageFromLocale) {
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh", SystemLanguage::ChineseSimplified},
      {"zh-Hans-CN", SystemLanguage::ChineseSimplified},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_HK.Big5", SystemLanguage::ChineseTraditional},
      {"zh-Hant", SystemLanguage::ChineseTraditional},
      {"en_US.UTF-8", SystemLanguage::English},
      {"en_GB@euro", SystemLanguage::English},
      {"C", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"ja_JP.eucJP", SystemLanguage::Japanese},
      {"pt_BR", SystemLanguage::Portuguese},
      {"nb_NO", SystemLanguage::Norwegian},
      {"xx_YY", SystemLanguage::Unknown},
  };
  for (const auto& [locale, expected] : cases) {
    EXPECT_EQ(Platform::LanguageFromLocale(locale), expected) << locale;
  }
  EXPECT_STREQ(engine::ToString(SystemLanguage::ChineseSimplified), "ChineseSimplified");
  EXPECT_STREQ(engine::ToString(SystemLanguage::ChineseTraditional), "ChineseTraditional");
  EXPECT_STREQ(engine::ToString(SystemLanguage::English), "English");
}

TEST(Platform, LanguageOptionAndEnvironmentOrder) {
  EXPECT_EQ(Platform::ParseLanguage("zh"), SystemLanguage::ChineseSimplified);
  EXPECT_EQ(Platform::ParseLanguage("en"), SystemLanguage::English);
  EXPECT_EQ(Platform::ParseLanguage("ChineseTraditional"), SystemLanguage::ChineseTraditional);
  // A word that is no known language gives nullopt rather than SystemLanguage::Unknown, so a
  // caller can tell a bad option from an unrecognised locale.
  EXPECT_EQ(Platform::ParseLanguage("klingon"), std::nullopt);
  EXPECT_EQ(Platform::ParseLanguage(""), std::nullopt);

  const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // The values are copied into strings because a pointer from getenv may become invalid once
  // setenv changes the variable. A nullopt records that the variable was unset, which differs from
  // being set to an empty string.
  std::vector<std::optional<std::string>> saved;
  for (const char* v : vars) saved.push_back(std::getenv(v) ? std::optional<std::string>(std::getenv(v)) : std::nullopt);

  // An explicitly set language would hide the environment, so it has to be cleared before the
  // lookups below.
  Platform::ClearSystemLanguage();
  ::unsetenv("LC_ALL");
  ::setenv("LC_MESSAGES", "zh_TW.UTF-8", 1);
  ::setenv("LANG", "en_US.UTF-8", 1);
  // LC_ALL is unset here, so LC_MESSAGES decides before LANG: zh_TW wins over en_US. The later
  // expectations change the variables without another clear, so the lookup must not keep an
  // earlier environment result.
  EXPECT_EQ(Platform::systemLanguage(), SystemLanguage::ChineseTraditional);
  ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
  EXPECT_EQ(Platform::systemLanguage(), SystemLanguage::ChineseSimplified);
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  EXPECT_EQ(Platform::systemLanguage(), SystemLanguage::English);
  Platform::SetSystemLanguage(SystemLanguage::ChineseSimplified);  // --lang wins over the locale
  EXPECT_EQ(Platform::systemLanguage(), SystemLanguage::ChineseSimplified);
  Platform::ClearSystemLanguage();

  for (size_t i = 0; i < std::size(vars); ++i) {
    if (saved[i]) ::setenv(vars[i], saved[i]->c_str(), 1);
    else ::unsetenv(vars[i]);
  }
}

TEST(Platform, PlatformKindDefaultsToAndroid) {
  // This holds only while no earlier test in the process has left another platform set, which is
  // why the override below is undone.
  EXPECT_EQ(Platform::platform(), RuntimePlatform::Android);
  EXPECT_EQ(Platform::ParsePlatform("ios"), RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(Platform::ParsePlatform("Android"), RuntimePlatform::Android);
  EXPECT_EQ(Platform::ParsePlatform("windows"), std::nullopt);
  Platform::SetPlatform(RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(Platform::platform(), RuntimePlatform::IPhonePlayer);
  Platform::SetPlatform(RuntimePlatform::Android);
  EXPECT_EQ(Platform::identifier(), "com.rindle.schooltown");
  EXPECT_EQ(Platform::productName(), "School Town");
}

TEST(Platform, DeviceIdIsMadeOncePerInstall) {
  enginetest::TempFolder a, b;
  ASSERT_TRUE(engine::Files::SetDataFolder(a.path()));
  const std::string id = Platform::deviceUniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(Platform::deviceUniqueIdentifier(), id);
  // The file holds exactly the 32 hex digits, without a trailing newline.
  EXPECT_EQ(engine::Files::ReadText("device-id"), id);

  // Changing the data folder must also drop an id remembered from the old one, or the second
  // install would report the first one's id.
  ASSERT_TRUE(engine::Files::SetDataFolder(b.path()));  // another install
  const std::string other = Platform::deviceUniqueIdentifier();
  EXPECT_NE(other, id);

  ASSERT_TRUE(engine::Files::SetDataFolder(a.path()));  // back: the stored id is read again
  EXPECT_EQ(Platform::deviceUniqueIdentifier(), id);
  EXPECT_EQ(Platform::persistentDataPath(), a.path().string());
}

TEST(Platform, OpenUrlAndQuitGoToInstalledHooks) {
  std::vector<std::string> opened;
  int quits = 0;
  Platform::OpenURL("market://details?id=x");  // no hook: only logged
  Platform::SetOpenURLHandler([&](const std::string& url) { opened.push_back(url); });
  Platform::SetQuitHandler([&] { ++quits; });
  Platform::OpenURL("market://details?id=com.rindle.schooltown");
  Platform::Quit();
  // The hooks capture locals of this test by reference, so they must be removed before those
  // locals go out of scope.
  Platform::SetOpenURLHandler({});
  Platform::SetQuitHandler({});
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.rindle.schooltown"});
  EXPECT_EQ(quits, 1);
}

TEST(Random, SeedRepeatsTheSequenceAndRangesHold) {
  engine::Random::InitState(1234);
  EXPECT_EQ(engine::Random::seed(), 1234u);
  std::vector<uint32_t> first;
  for (int i = 0; i < 8; ++i) first.push_back(engine::Random::NextUInt());
  engine::Random::InitState(1234);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(engine::Random::NextUInt(), first[i]);

  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    // The integer upper bound is exclusive, giving -2 to 2, while both float calls below may
    // return their upper bound.
    int v = engine::Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
    float f = engine::Random::value();
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    float r = engine::Random::Range(5.0f, 6.0f);
    ASSERT_GE(r, 5.0f);
    ASSERT_LE(r, 6.0f);
  }
  // Over 2000 even draws, missing one of the five values is practically impossible, so a smaller
  // set means part of the range is unreachable.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(engine::Random::Range(4, 4), 4);
  // An empty or reversed range returns its lower argument instead of failing.
  EXPECT_EQ(engine::Random::Range(4, 1), 4);
  // The width of this range is 4294967295, which does not fit in an int, so a plain signed
  // subtraction would overflow.
  int extreme = engine::Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(extreme, std::numeric_limits<int>::max());
}

}  // namespace
