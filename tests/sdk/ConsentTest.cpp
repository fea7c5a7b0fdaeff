/*
 * Drives the fake consent SDK through whole passes and checks the callbacks, the resulting status
 * and the recorded calls. The fixture makes a new fake for each test with a short answer delay,
 * and its Pass helper requests the form from inside the update's callback, as both steps answer
 * later on the fake's thread. What the callbacks report goes into one recorder. Tests steer a pass
 * through the script, so SetScript has to come before the update it is meant for.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SdkTestSupport.h"
#include "sdk/FakeConsent.h"

namespace {

using sdk::ConsentStatus;
using sdk::FakeConsent;
using Privacy = sdk::PrivacyOptionsRequirementStatus;

class FakeConsentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    consent = std::make_shared<FakeConsent>();
    script.delaySeconds = 0.002;
    consent->SetScript(script);
  }
  // One consent pass as the game runs it: update, then the form if required.
  void Pass(sdk::ConsentRequestParameters params = {}) {
    consent->Update(params, [this](std::optional<sdk::FormError> err) {
      rec.Add(err ? "update error: " + err->message : "updated");
      if (err) return;
      consent->LoadAndShowConsentFormIfRequired(
          [this](std::optional<sdk::FormError> formErr) { rec.Add(formErr ? "form error" : "form done"); });
    });
    ASSERT_TRUE(rec.WaitCount(rec.Items().size() + 1));
    // The new item may be just the update's. The form is requested inside that callback, so
    // waiting for idle lets its answer arrive too.
    ASSERT_TRUE(consent->WaitIdle());
  }
  // Members are destroyed in reverse order, so the recorder stays above the fake whose thread
  // writes to it.
  sdktest::Recorder rec;
  std::shared_ptr<FakeConsent> consent;
  sdk::ConsentScript script;
};

TEST_F(FakeConsentTest, OutsideTheRegionNoFormIsNeededAndAdsMayBeRequested) {
  EXPECT_FALSE(consent->CanRequestAds());  // nothing known before the first update
  Pass();
  EXPECT_EQ(rec.Items(), (std::vector<std::string>{"updated", "form done"}));
  EXPECT_EQ(consent->GetConsentStatus(), ConsentStatus::NotRequired);
  EXPECT_EQ(consent->GetPrivacyOptionsRequirementStatus(), Privacy::NotRequired);
  EXPECT_TRUE(consent->CanRequestAds());
  auto calls = consent->calls().Snapshot();
  ASSERT_EQ(calls.size(), 4u);
  // The dismissal is the last of the four records and is logged even though no form was shown.
  EXPECT_EQ(calls[3].name, "OnConsentFormDismissed");
  EXPECT_EQ(calls[3].args["formShown"], false);
  for (auto id : rec.Threads()) EXPECT_EQ(id, consent->thread().id());
}

TEST_F(FakeConsentTest, DebugRegionRequiresTheFormAndThenPrivacyOptions) {
  sdk::ConsentRequestParameters params;
  params.debugSettings = sdk::ConsentDebugSettings{sdk::DebugGeography::EEA, {"TEST-DEVICE"}};
  // The flag is read inside the update callback, before any form: the update alone does not permit
  // ads here.
  consent->Update(params, [&](auto) {
    rec.Add(consent->CanRequestAds() ? "can" : "cannot");
  });
  ASSERT_TRUE(rec.WaitCount(1));
  EXPECT_EQ(rec.Items()[0], "cannot");
  EXPECT_TRUE(consent->IsConsentFormAvailable());
  EXPECT_EQ(consent->calls().Snapshot()[0].args["testDevices"][0], "TEST-DEVICE");

  consent->LoadAndShowConsentFormIfRequired([&](auto err) { rec.Add(err ? "form error" : "form done"); });
  ASSERT_TRUE(rec.WaitCount(2));
  EXPECT_EQ(consent->GetConsentStatus(), ConsentStatus::Obtained);
  EXPECT_EQ(consent->GetPrivacyOptionsRequirementStatus(), Privacy::Required);
  EXPECT_TRUE(consent->CanRequestAds());

  consent->ShowPrivacyOptionsForm([&](auto err) { rec.Add(err ? "privacy error" : "privacy done"); });
  ASSERT_TRUE(rec.WaitCount(3));
  EXPECT_EQ(rec.Items()[2], "privacy done");
}

TEST_F(FakeConsentTest, ErrorsEndThePassAndResetForgetsTheConsent) {
  script.updateError = sdk::FormError{2, "offline"};
  consent->SetScript(script);
  Pass();
  EXPECT_EQ(rec.Items(), (std::vector<std::string>{"update error: offline"}));
  EXPECT_EQ(consent->GetConsentStatus(), ConsentStatus::Unknown);

  // Consent stored by an earlier run lets ads be requested before and after a failing update.
  consent->SetStored(ConsentStatus::Obtained, Privacy::Required);
  EXPECT_TRUE(consent->CanRequestAds());
  script.updateError.reset();
  script.statusAfterUpdate = ConsentStatus::Required;
  consent->SetScript(script);
  Pass();
  // The script now asks for Required while Obtained is stored; the pass still has to end with
  // Obtained.
  EXPECT_EQ(consent->GetConsentStatus(), ConsentStatus::Obtained);

  // A privacy-options form that is not required answers with an error.
  consent->Reset();
  EXPECT_FALSE(consent->CanRequestAds());
  consent->ShowPrivacyOptionsForm([&](auto err) { rec.Add(err ? "privacy error" : "privacy done"); });
  // Earlier passes left items in the recorder, so a count would not help; the test waits for idle
  // and reads the newest item.
  ASSERT_TRUE(consent->WaitIdle());
  EXPECT_EQ(rec.Items().back(), "privacy error");

  script.statusAfterUpdate = ConsentStatus::Required;
  // The update succeeds this time and only the form fails, so consent is not obtained and ads stay
  // refused.
  script.formError = sdk::FormError{7, "dismissed"};
  consent->SetScript(script);
  Pass();
  EXPECT_EQ(rec.Items().back(), "form error");
  EXPECT_FALSE(consent->CanRequestAds());
}

}  // namespace
