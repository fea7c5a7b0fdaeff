/*
 * Drives the fake ads, consent and dialog services through JSON scripts passed to ApplyScript,
 * then checks the effect by using those services. The fixture resets the shared SDK state around
 * each test, so settings left by one script cannot colour the next. One test covers a script that
 * is accepted, the other a set of scripts that must be refused whole.
 */
#include <gtest/gtest.h>

#include "SdkTestSupport.h"
#include "sdk/FakeAlertPlugin.h"
#include "sdk/FakeConsent.h"
#include "sdk/FakeMobileAds.h"
#include "sdk/Sdk.h"

namespace {

using nlohmann::json;

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { sdk::ResetAll(); }
  void TearDown() override { sdk::ResetAll(); }

  std::string LoadOutcome(const std::string& unit) {
    std::string outcome;
    auto ads = std::dynamic_pointer_cast<sdk::FakeMobileAds>(sdk::MobileAds());
    // The callback writes to a local by reference, so WaitIdle has to finish before the return. A
    // null ad means failure, and then the error's message is the outcome.
    ads->LoadInterstitial(unit, {}, [&](auto ad, auto err) { outcome = ad ? "ad" : err->message; });
    EXPECT_TRUE(ads->WaitIdle());
    return outcome;
  }
};

TEST_F(ScriptTest, ConfiguresTheCurrentFakes) {
  std::string error;
  ASSERT_TRUE(sdk::ApplyScript(json::parse(R"({
    "ads": {"load": {"delay": 0.001}, "units": {"bad": {"load": {"fill": false, "error": "offline"}}},
            "queue": {"flaky": [{"fill": false}]}},
    "consent": {"stored": "Obtained"},
    "dialogs": {"answers": ["是", {"button": 0}]}
  })"),
                               &error))
      << error;
  EXPECT_EQ(LoadOutcome("good"), "ad");
  EXPECT_EQ(LoadOutcome("bad"), "offline");
  // The queued no-fill is used up by this load, so the next one falls back to the default and
  // succeeds.
  EXPECT_EQ(LoadOutcome("flaky"), "No fill.");
  EXPECT_EQ(LoadOutcome("flaky"), "ad");
  EXPECT_TRUE(sdk::Consent()->CanRequestAds());
  EXPECT_EQ(sdk::Dialogs::PendingAnswers(), 2u);
}

TEST_F(ScriptTest, AnyErrorAppliesNothing) {
  // Most entries pair a valid dialog answer with a fault elsewhere, in either order. If parts were
  // applied while being read, that answer would show up in PendingAnswers.
  const char* bad[] = {
      R"({"ads": {"load": {"fill": "yes"}}, "dialogs": {"answers": [1]}})",
      R"({"dialogs": {"answers": [1]}, "consent": {"status": "Maybe"}})",
      R"({"dialogs": {"answers": [1, -1]}})",
      R"({"dialogs": {"answers": [1]}, "ads": {"units": {"u": {"lod": {}}}}})",
      R"({"dialogs": {"answers": [1]}, "banner": {}})",
      R"([1, 2])",
  };
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(sdk::ApplyScript(json::parse(text), &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(sdk::Dialogs::PendingAnswers(), 0u) << text;
  }
  // One refused script named unit "u"; it must still load with the defaults.
  EXPECT_EQ(LoadOutcome("u"), "ad");
}

}  // namespace
