// Without test hooks the views reach the real bridges: the utility plugin's store opener, the
// analytics SDK and the consent controller (here over the sdk fakes).
#include <gtest/gtest.h>

#include "CPNS/RecItem2025.h"
#include "CPNS/SettingUI.h"
#include "NuboFramework/AnalyticsTool.h"
#include "NuboFramework/NuboUtils.h"
#include "VessaFMK/AdModule/UMPController.h"
#include "ViewFixture.h"
#include "sdk/FakeAnalytics.h"
#include "sdk/FakeConsent.h"
#include "sdk/Sdk.h"

namespace cpviews_test {
namespace {

// Runs a recommendation button and the settings menu against the default services, so a click
// travels from the view through CPServices to a recording fake. SetUp lets ViewFixture install its
// hooks, resets CPServices to drop them, then puts back only a gate that answers true. Openings
// land in urls through the platform's URL handler, analytics in the fake's recorder and form
// requests in the fake consent. The UMPController instance is shared, so its flag is cleared at
// tear-down.
class PlatformDefaultsTest : public ViewFixture {
 protected:
  void SetUp() override {
    // Has to run before CPServices::Reset: the base installs the recording hooks, and called later
    // it would put them over the defaults again.
    ViewFixture::SetUp();
    sdk::ResetAll();
    CPNS::CPServices::Reset();
    // The real services, past a parents' gate that answers at once.
    CPNS::CPServices::parentGate = [](std::function<void(bool)> answer) { answer(true); };
    NuboFWK::Utils::NuboUtils::SetClient(nullptr);
    AnalyticsTool::Reset();
    analyticsSdk = std::make_shared<sdk::FakeAnalytics>();
    analyticsSdk->SetLinked(true);
    sdk::SetAnalytics(analyticsSdk);
    consent = std::make_shared<sdk::FakeConsent>();
    sdk::SetConsent(consent);
  }
  void TearDown() override {
    // Comes first, while the fake is still installed and the controller's state has not been
    // reset.
    consent->WaitIdle();
    VessaFMK::AdModule::UMPController::Instance().SetPrivacyOptionRequired(false);
    AnalyticsTool::Reset();
    NuboFWK::Utils::NuboUtils::SetClient(nullptr);
    sdk::ResetAll();
    ViewFixture::TearDown();
  }
  std::shared_ptr<sdk::FakeAnalytics> analyticsSdk;
  std::shared_ptr<sdk::FakeConsent> consent;
};

TEST_F(PlatformDefaultsTest, RecommendedButtonReachesTheAnalyticsSdkAndTheStorePlugin) {
  auto* button = ButtonObj("rec");
  auto* rec = button->gameObject()->AddComponent<RecItem2025>();
  rec->packageName = "com.rindle.other";
  rec->eventName = "学校";
  Run(1);
  rec->BtnClick();
  // The name is built around eventName: 推荐 + 学校 + 点击次数.
  EXPECT_EQ(std::vector<std::string>{"推荐学校点击次数"}, analyticsSdk->recorder().Names());
  EXPECT_EQ(std::vector<std::string>{"market://details?id=com.rindle.other"}, urls);
}

TEST_F(PlatformDefaultsTest, TheMenuAsksTheConsentControllerAtEachOpening) {
  engine::GameObject* holder = UI("settings");
  auto* settings = holder->AddComponent<CPNS::SettingUI>();
  settings->btnSetting = ButtonObj("gear", holder->transform());
  engine::GameObject* menu = UI("menu", holder->transform());
  settings->menuObj = static_cast<engine::RectTransform*>(menu->transform());
  settings->btnOption = ButtonObj("option", menu->transform());
  menu->SetActive(false);
  Run(1);
  auto& controller = VessaFMK::AdModule::UMPController::Instance();
  controller.SetPrivacyOptionRequired(false);
  Click(settings->btnSetting.get());
  EXPECT_FALSE(settings->btnOption->gameObject()->activeSelf());
  // This click folds the menu, so the next one is a fresh opening that has to read the changed
  // flag, not an answer kept from the first.
  Click(settings->btnSetting.get());
  controller.SetPrivacyOptionRequired(true);
  Click(settings->btnSetting.get());
  EXPECT_TRUE(settings->btnOption->gameObject()->activeSelf());
  Click(settings->btnOption.get());
  consent->WaitIdle();
  EXPECT_EQ(1u, consent->calls().Count("ShowPrivacyOptionsForm"));
}

}  // namespace
}  // namespace cpviews_test
