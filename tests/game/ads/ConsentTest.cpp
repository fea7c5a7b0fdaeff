/*
 * Runs consent passes against a fake consent service that answers on its own thread, then checks
 * the events raised and whether the ads SDK was started. A test sets the script or stored status
 * first, starts a pass, and calls WaitIdle before reading the final results. Whether the SDK has
 * started is static state shared by the tests, so it is reset around each test and again before
 * each case or round that counts starts.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AdmobExtension/AdMobInterstitialAds.h"
#include "VessaFMK/AdModule/UMPController.h"
#include "game/ads/AdsFixture.h"
#include "sdk/FakeConsent.h"

namespace {

using VessaFMK::AdModule::UMPController;

class ConsentTest : public ads_test::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    consent = std::make_shared<sdk::FakeConsent>();
    sdk::SetConsent(consent);
    AdMobInterstitialAds::ResetMobileAdsStart();
  }
  // Waiting comes first because the controller's handlers capture this fixture and may still be
  // running on the consent thread.
  void TearDown() override {
    consent->WaitIdle();
    AdMobInterstitialAds::ResetMobileAdsStart();
    AdsFixture::TearDown();
  }
  // Handlers are attached before the caller can run Start, so no event of the first pass is
  // missed.
  std::shared_ptr<UMPController> Controller() {
    auto c = std::make_shared<UMPController>();
    c->OnConsentCompleteEvent += [this] { completes++; };
    c->OnPrivacyOptionRequiredStateChangeEvent += [this](bool v) { changes.push_back(v); };
    return c;
  }

  std::shared_ptr<sdk::FakeConsent> consent;
  // Atomic because the handler increments it on the consent thread while the test thread resets
  // and reads it.
  std::atomic<int> completes{0};
  std::vector<bool> changes;  // written on the consent thread, read after WaitIdle
};

// A failed pass still raises the complete event exactly once, so code waiting for it is not left
// hanging. Both failing scripts also set privacy options to Required, yet expect no change event:
// a failure in the update or in the form keeps that status from being taken over.
TEST_F(ConsentTest, PassOutcomesTable) {
  struct Case {
    const char* name;
    sdk::ConsentScript script;
    bool failed;
    std::vector<bool> changes;
  };
  sdk::ConsentScript updateFails;
  updateFails.updateError = sdk::FormError{1, "offline"};
  updateFails.privacyAfterUpdate = sdk::PrivacyOptionsRequirementStatus::Required;
  sdk::ConsentScript formFails;
  formFails.statusAfterUpdate = sdk::ConsentStatus::Required;
  formFails.privacyAfterUpdate = sdk::PrivacyOptionsRequirementStatus::Required;
  formFails.formError = sdk::FormError{2, "form"};
  sdk::ConsentScript required;
  required.privacyAfterUpdate = sdk::PrivacyOptionsRequirementStatus::Required;
  const Case cases[] = {
      {"update fails", updateFails, true, {}},
      {"form fails", formFails, true, {}},
      {"privacy options required", required, false, {true}},
      {"nothing required", sdk::ConsentScript{}, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    consent->SetScript(c.script);
    completes = 0;
    changes.clear();
    // A new controller per case keeps the failed flag and privacy state of one row from leaking
    // into the next.
    auto controller = Controller();
    controller->Start("");
    ASSERT_TRUE(consent->WaitIdle());
    EXPECT_EQ(completes.load(), 1);
    EXPECT_EQ(controller->failed(), c.failed);
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(controller->PrivacyOptionRequired(), !c.changes.empty());
  }
}

// The change event reports a transition, not the current state: the first pass goes from not
// required to required and raises true, the second finds the same value and stays silent.
// Completion is counted per pass, hence 2.
TEST_F(ConsentTest, TwoPassesThatFindPrivacyOptionsRequiredRaiseTheChangeOnce) {
  sdk::ConsentScript required;
  required.privacyAfterUpdate = sdk::PrivacyOptionsRequirementStatus::Required;
  consent->SetScript(required);
  auto controller = Controller();
  controller->Start("");
  ASSERT_TRUE(consent->WaitIdle());
  controller->Start("");
  ASSERT_TRUE(consent->WaitIdle());
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_EQ(completes.load(), 2);
}

TEST_F(ConsentTest, TestDeviceMarksTheEeaDebugGeography) {
  auto controller = Controller();
  controller->Start("hashed-device");
  ASSERT_TRUE(consent->WaitIdle());
  auto calls = consent->calls().Snapshot();
  ASSERT_FALSE(calls.empty());
  // The first recorded call is the consent request. A non-empty device id adds both the debug
  // geography and the device list to it.
  EXPECT_EQ(calls[0].args["debugGeographyEEA"], true);
  EXPECT_EQ(calls[0].args["testDevices"], nlohmann::ordered_json({"hashed-device"}));
  EXPECT_EQ(calls[0].args["tagForUnderAgeOfConsent"], false);
  EXPECT_TRUE(Logged("I:set debug ump"));
}

TEST_F(ConsentTest, GatedStartRunsTheAdsSdkOnceWhenAdsMayBeRequested) {
  struct Case {
    const char* name;
    sdk::ConsentStatus stored;
    sdk::ConsentStatus afterUpdate;
    size_t starts;
  };
  const Case cases[] = {
      // Consent from an earlier run: the direct call starts it; the pass does not again.
      {"stored", sdk::ConsentStatus::Obtained, sdk::ConsentStatus::Obtained, 1},
      // Learnt during the pass: the complete event starts it.
      {"learnt", sdk::ConsentStatus::Unknown, sdk::ConsentStatus::NotRequired, 1},
      // Never allowed.
      {"refused", sdk::ConsentStatus::Unknown, sdk::ConsentStatus::Required, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdMobInterstitialAds::ResetMobileAdsStart();
    ads->calls().Clear();
    sdk::ConsentScript script;
    script.statusAfterUpdate = c.afterUpdate;
    script.formError = sdk::FormError{3, "dismissed"};  // a required form is not agreed to
    consent->SetScript(script);
    consent->SetStored(c.stored, sdk::PrivacyOptionsRequirementStatus::NotRequired);
    AdMobInterstitialAds::InitMobileAds();
    // Read before WaitIdle to separate the direct start from the one made by the complete event:
    // only stored consent has started the SDK by now. The std::string makes this compare text, not
    // pointers.
    EXPECT_EQ(AdMobInterstitialAds::isInitMobileAdsSDK(), c.name == std::string("stored"));
    ASSERT_TRUE(consent->WaitIdle());
    EXPECT_EQ(ads->calls().Count("Initialize"), c.starts);
    EXPECT_EQ(AdMobInterstitialAds::isInitMobileAdsSDK(), c.starts == 1);
  }
}

// Four threads race through InitAdmob in each of 20 rounds, since a single round could pass by
// luck. Resetting the start state re-arms the race, and joining before the count makes sure no
// late Initialize is missed.
TEST_F(ConsentTest, ConcurrentStartsInitialiseTheSdkOnce) {
  consent->SetStored(sdk::ConsentStatus::Obtained, sdk::PrivacyOptionsRequirementStatus::NotRequired);
  for (int round = 0; round < 20; ++round) {
    AdMobInterstitialAds::ResetMobileAdsStart();
    ads->calls().Clear();
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back([] { AdMobInterstitialAds::InitAdmob(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(ads->calls().Count("Initialize"), 1u) << round;
  }
}

}  // namespace
