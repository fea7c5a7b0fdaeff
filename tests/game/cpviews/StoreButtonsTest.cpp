// Store-review and privacy buttons: what each tap opens.
#include <gtest/gtest.h>

#include "CPNS/HighPraiseBtn.h"
#include "CPNS/RateUs.h"
#include "CPNS/YinSiBtnUI.h"
#include "ViewFixture.h"
#include "engine/render/Sprite.h"

using engine::SystemLanguage;

namespace cpviews_test {
namespace {

// Checks which address the store-review and privacy buttons hand to the platform. A test builds a
// button, adds the view and runs a frame so that it wires itself, then clicks and reads urls;
// gates tells whether the parents' gate was asked. The store comes from config through a lambda,
// so changing it between clicks takes effect without rebuilding. The language is set before the
// view starts instead, so the language tests reset the world for each case.
class StoreButtonsTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // The review links for the Android store are built from this identifier, so it is fixed before
    // any view starts.
    engine::Platform::SetIdentifier("com.rindle.schooltown");
    CPNS::CPServices::storeConfig = [this] { return config; };
  }
  // A rate button with its two labels, started.
  engine::UI::Button* RateButton() {
    auto* button = ButtonObj("rate");
    // Both labels must hang under lang before the component starts, because that is when one of
    // them is chosen by language.
    engine::GameObject* lang = UI("lang", button->transform());
    UI("zh", lang->transform());
    UI("en", lang->transform());
    button->gameObject()->AddComponent<RateUs>();
    Run(1);
    return button;
  }
  bool LabelShown(engine::UI::Button* b, const char* path) {
    return b->transform()->Find(path)->gameObject()->activeSelf();
  }
  // The number is the app id and turns up in the ios link as id1234567; the google link uses the
  // platform identifier instead.
  CPNS::CPServices::StoreConfig config{1234567, "google"};
};

TEST_F(StoreButtonsTest, RateButtonOpensTheReviewLinkOfTheStoreReadAtTheClick) {
  SetLanguage(SystemLanguage::English);
  auto* button = RateButton();
  struct Case {
    const char* store;
    std::string url;
  };
  const Case cases[] = {
      {"google", "market://details?id=com.rindle.schooltown&showAllReviews=true"},
      {"ios", "https://apps.apple.com/app/id1234567?action=write-review"},
      {"huawei", ""},
      {"vivo", ""},
      {"xiaomi", ""},
      {"other", ""},
  };
  // One button serves all six cases. A store kept from the start would go on giving the google
  // link after the first.
  for (const auto& c : cases) {
    urls.clear();
    gates = 0;
    config.storePlatform = c.store;
    Click(button);
    // A store without a link opens nothing and asks no parent.
    EXPECT_EQ(c.url.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.url}, urls) << c.store;
    EXPECT_EQ(c.url.empty() ? 0 : 1, gates) << c.store;
  }
}

// All three Chinese settings lead to the zh label and the others, Japanese included, to en.
// Exactly one label is shown in each case.
TEST_F(StoreButtonsTest, RateButtonShowsTheLabelOfTheSystemLanguage) {
  const std::pair<SystemLanguage, bool> cases[] = {{SystemLanguage::ChineseSimplified, true},
                                                   {SystemLanguage::ChineseTraditional, true},
                                                   {SystemLanguage::Chinese, true},
                                                   {SystemLanguage::English, false},
                                                   {SystemLanguage::Japanese, false}};
  for (auto [language, zh] : cases) {
    SCOPED_TRACE(engine::ToString(language));
    Reset();
    SetLanguage(language);
    auto* button = RateButton();
    EXPECT_EQ(zh, LabelShown(button, "lang/zh"));
    EXPECT_EQ(!zh, LabelShown(button, "lang/en"));
  }
}

TEST_F(StoreButtonsTest, HighPraiseOpensTheAndroidReviewsOnlyAndNeedsAButton) {
  auto* button = ButtonObj("praise");
  button->gameObject()->AddComponent<HighPraiseBtn>();
  // This object has no Button, so its start must get by without one to attach to.
  auto* bare = UI("bare")->AddComponent<HighPraiseBtn>();
  Run(1);
  Click(button);
  EXPECT_EQ(std::vector<std::string>{"market://details?id=com.rindle.schooltown&showAllReviews=true"}, urls);
  urls.clear();
  // Ids of zero or below count as no app and open nothing.
  HighPraiseBtn::OpenAppStore(0);
  HighPraiseBtn::OpenAppStore(-1);
  EXPECT_TRUE(urls.empty());
  HighPraiseBtn::OpenHighPraise();
  EXPECT_EQ(1u, urls.size());
  EXPECT_TRUE(bare->enabled()) << "a button-less praise object stays inert";
}

TEST_F(StoreButtonsTest, PrivacyButtonUsesThePictureAndPageOfTheSystemLanguage) {
  auto english = engine::Sprite::CreatePlaceholder("en", {8, 8});
  auto scene = engine::Sprite::CreatePlaceholder("zh", {8, 8});
  const std::pair<SystemLanguage, bool> cases[] = {{SystemLanguage::ChineseSimplified, true},
                                                   {SystemLanguage::English, false}};
  for (auto [language, zh] : cases) {
    SCOPED_TRACE(engine::ToString(language));
    Reset();
    urls.clear();
    SetLanguage(language);
    auto* button = ButtonObj("privacy");
    auto* image = button->gameObject()->GetComponent<engine::UI::Image>();
    // The scene carries the Chinese picture, so only a language other than Chinese needs a swap to
    // EnSp.
    image->SetSprite(scene);
    auto* privacy = button->gameObject()->AddComponent<YinSiBtnUI>();
    // Filled in before the first frame, in which the view chooses its picture.
    privacy->EnSp = english;
    Run(1);
    EXPECT_EQ(zh ? scene : english, image->sprite());
    EXPECT_EQ(button, privacy->YinSiBtn.get());
    Click(button);
    ASSERT_EQ(1u, urls.size());
    EXPECT_EQ(zh ? YinSiBtnUI::ChinesePage() : YinSiBtnUI::EnglishPage(), urls[0]);
    EXPECT_EQ(0u, urls[0].rfind("https://", 0));
  }
}

}  // namespace
}  // namespace cpviews_test
