// The settings gear, its menu, the parents' panel and the small template behaviours.
#include <gtest/gtest.h>

#include <cmath>

#include "CPNS/CPViewsRegistration.h"
#include "CPNS/ExLocale.h"
#include "CPNS/ForParents.h"
#include "CPNS/SettingUI.h"
#include "CPNS/UI/LinkButton.h"
#include "CPNS/ZhOnly.h"
#include "ViewFixture.h"
#include "engine/core/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

using CPNS::SettingUI;
using Dir = CPNS::SettingUI::ExpandDirection;

namespace cpviews_test {
namespace {

// Builds a settings gear with its menu and entries in code and checks what clicks and pointer
// presses do to them. Build assembles the hierarchy and runs one frame so that the view starts. A
// test then either invokes a button directly with Click, which skips the ray-cast, or sends Tap
// through the input system, which depends on the positions given in Build. Consent is replaced by
// lambdas over optionRequired and optionForms, while URLs and events gather in the ViewFixture
// vectors. Wrapped brings angles into one turn, so that equal rotations compare equal.
float Wrapped(float z) {
  float d = std::fmod(z, 360.0f);
  // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
  if (d < 0) d += 360.0f;
  // Rounding can leave an upright object at 359.995; that is within 0.01 of a full turn and reads
  // as 0, so it compares equal to upright.
  return std::fabs(d - 360.0f) < 0.01f ? 0.0f : d;
}

class SettingUITest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    engine::RegisterUITypes(engine::Registry::Default());
    CPNS::RegisterCPViewTypes(engine::Registry::Default());
    engine::Platform::SetProductName("School Town");
    // The lambda reads the member at each call, so a test can change optionRequired after Build
    // and the next opening sees it.
    CPNS::CPServices::privacyOptionRequired = [this] { return optionRequired; };
    CPNS::CPServices::showPrivacyOptionsForm = [this] { ++optionForms; };
  }
  void TearDown() override {
    engine::Platform::SetProductName("School Town");
    ViewFixture::TearDown();
  }
  // A canvas holding the gear (left) and its menu (right, three entries) under one parent.
  void Build(Dir direction = Dir::Down, bool withCanvas = true) {
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // The root is as large as the screen and positions count from its centre, so an object placed
    // at (x, y) appears at screen point (960 + x, 540 + y).
    engine::GameObject* root = UI("Canvas", nullptr, {0, 0}, {1920, 1080});
    if (withCanvas) root->AddComponent<engine::Canvas>();
    engine::GameObject* holder = UI("settings", root->transform(), {0, 0}, {1920, 1080});
    settings = holder->AddComponent<SettingUI>();
    settings->expandDirection = direction;
    settings->btnSetting = ButtonObj("gear", holder->transform(), {-600, 0});
    engine::GameObject* menu = UI("menu", holder->transform(), {400, 0}, {200, 400});
    menu->AddComponent<engine::UI::Image>();
    menu->AddComponent<engine::UI::VerticalLayoutGroup>();
    settings->menuObj = static_cast<engine::RectTransform*>(menu->transform());
    settings->btnContact = ButtonObj("contact", menu->transform(), {0, 100});
    settings->btnPrivacy = ButtonObj("privacy", menu->transform(), {0, 0});
    settings->btnOption = ButtonObj("option", menu->transform(), {0, -100});
    // Starts folded, so the first click on the gear is the one that opens it.
    menu->SetActive(false);
    // The view starts in this frame, after the fields and the direction it works from have been
    // filled in.
    Run(1);
  }
  bool MenuShown() const { return settings->menuObj->gameObject()->activeSelf(); }
  // A press and release of the primary pointer at a screen point (origin bottom left).
  void Tap(engine::Vector2 p) {
    // Press and release each get a frame, so the press is handled before the release is injected.
    engine::InputSystem::InjectMouseButton(0, true, p);
    Run(1);
    engine::InputSystem::InjectMouseButton(0, false, p);
    Run(1);
  }
  static constexpr engine::Vector2 kEntry{960 + 400, 540};   // the privacy entry, inside the menu
  // The menu covers x 1260 to 1460 and the gear x 310 to 410, so x 960 misses both.
  static constexpr engine::Vector2 kEmpty{960, 540 + 400};   // nothing there
  static constexpr engine::Vector2 kGear{960 - 600, 540};

  SettingUI* settings = nullptr;
  bool optionRequired = false;
  int optionForms = 0;
};

// An entry has to turn back by as much as the menu turned. For Left the menu stands at 270 and
// each entry at 360 - 270 = 90 locally; together they make 360, which wraps to 0 on screen.
TEST_F(SettingUITest, EachDirectionTurnsTheMenuAndKeepsTheEntriesUpright) {
  const std::pair<Dir, float> cases[] = {{Dir::Up, 180}, {Dir::Down, 0}, {Dir::Left, 270}, {Dir::Right, 90}};
  Build();
  for (auto [direction, menuZ] : cases) {
    SCOPED_TRACE(static_cast<int>(direction));
    settings->ChangeDirection(direction);
    EXPECT_EQ(direction, settings->expandDirection);
    EXPECT_NEAR(menuZ, Wrapped(settings->menuObj->localEulerAngles().z), 0.01f);
    for (int i = 0; i < settings->menuObj->childCount(); ++i) {
      // For Down this is 360 - 0 = 360, so the expected value needs wrapping as well.
      EXPECT_NEAR(Wrapped(360.0f - menuZ), Wrapped(settings->menuObj->GetChild(i)->localEulerAngles().z), 0.01f);
      EXPECT_NEAR(0.0f, Wrapped(settings->menuObj->GetChild(i)->eulerAngles().z), 0.01f) << "upright on screen";
    }
  }
  // Above, ChangeDirection was called by hand. Here the world is rebuilt with Left set before the
  // first frame, so the turn has to come from the view's own start.
  Reset();
  Build(Dir::Left);
  EXPECT_NEAR(270.0f, Wrapped(settings->menuObj->localEulerAngles().z), 0.01f) << "set-up applies the scene's direction";
  EXPECT_EQ(settings->menuObj->gameObject()->GetComponent<engine::UI::VerticalLayoutGroup>(), settings->vg.get());
}

TEST_F(SettingUITest, TheGearShowsThePrivacyOptionsEntryOnlyWhenRequired) {
  Build();
  Click(settings->btnSetting.get());
  EXPECT_TRUE(MenuShown());
  EXPECT_FALSE(settings->btnOption->gameObject()->activeSelf()) << "no consent pass yet: no options entry";
  Click(settings->btnSetting.get());
  EXPECT_FALSE(MenuShown());
  // Changed while the menu is folded; the click below opens it and has to pick up the new answer.
  optionRequired = true;
  Click(settings->btnSetting.get());
  EXPECT_TRUE(settings->btnOption->gameObject()->activeSelf());
  // Folding is logged like opening: open, fold and open again give three equal names.
  EXPECT_EQ((std::vector<std::string>(3, "设置按钮的点击次数")), events);
}

// Tap is used after the first opening because folding depends on where a press lands, which a
// direct Click would not show.
TEST_F(SettingUITest, PressesInsideKeepTheMenuAndPressesOutsideFoldIt) {
  Build();
  Click(settings->btnSetting.get());
  ASSERT_TRUE(MenuShown());
  Tap(kEntry);
  EXPECT_TRUE(MenuShown()) << "an entry lies inside the menu";
  EXPECT_EQ(1u, urls.size()) << "and the entry acts";
  Tap(kEmpty);
  EXPECT_FALSE(MenuShown());

  Tap(kGear);
  EXPECT_TRUE(MenuShown()) << "the gear opens";
  // The gear lies outside the menu, so this tap is both an outside press and a click on the gear.
  // If the press folded the menu and the click then toggled it, the menu would end up open; only
  // one of the two may take effect.
  Tap(kGear);
  EXPECT_FALSE(MenuShown()) << "and the gear folds";
}

// Only the Canvas component is left out; objects and positions stay the same. The tap that folds
// the menu in the test before must leave it open here.
TEST_F(SettingUITest, WithoutACanvasAboveTheTapOutsideRuleIsOff) {
  Build(Dir::Down, false);
  Click(settings->btnSetting.get());
  Tap(kEmpty);
  EXPECT_TRUE(MenuShown());
}

TEST_F(SettingUITest, EntriesOpenThePrivacyPageTheOptionsFormAndOneContactPanel) {
  Build();
  // Click invokes onClick itself, so the entries act although the menu is still folded.
  Click(settings->btnPrivacy.get());
  ASSERT_EQ(1u, urls.size());
  EXPECT_EQ(SettingUI::PRIVACY() + "School%20Town", urls[0]);
  EXPECT_NE(std::string::npos, urls[0].find("/privacy/nubo-privacy.html#app=School%20Town"));

  Click(settings->btnOption.get());
  EXPECT_EQ(1, optionForms);

  Click(settings->btnContact.get());
  ASSERT_TRUE(settings->contactView);
  engine::GameObject* panel = settings->contactView.get();
  // The panel is a sibling of the settings object, so folding or turning the menu does not carry
  // the panel along.
  EXPECT_EQ(settings->transform()->parent(), panel->transform()->parent());
  auto* parents = panel->GetComponent<CPNS::ForParents>();
  ASSERT_NE(nullptr, parents);
  // Gives the new panel a frame to start before its home button is used.
  Run(1);
  Click(parents->btnHome.get());
  EXPECT_FALSE(panel->activeSelf()) << "home hides the panel";
  Click(settings->btnContact.get());
  EXPECT_EQ(panel, settings->contactView.get()) << "the same panel again";
  EXPECT_TRUE(panel->activeSelf());
  // Four clicks on entries give four names in click order; the click on home adds none.
  EXPECT_EQ((std::vector<std::string>{"隐私政策按钮的点击次数", "隐私选项按钮的点击次数", "联系我们按钮的点击次数",
                                      "联系我们按钮的点击次数"}),
            events);
}

// The Chinese title and text are shown only for Chinese, while the English title stays active in
// both cases.
TEST_F(SettingUITest, TheParentsTemplateFollowsTheSystemLanguage) {
  struct Case {
    engine::SystemLanguage language;
    bool zhShown;
  };
  for (const Case& c : {Case{engine::SystemLanguage::English, false}, Case{engine::SystemLanguage::ChineseSimplified, true}}) {
    SCOPED_TRACE(engine::ToString(c.language));
    Reset();
    urls.clear();
    // The language must be set before Build starts the views. SetLanguage also resets the answer
    // MyTools keeps, which could otherwise carry over from the case before.
    SetLanguage(c.language);
    Build();
    Click(settings->btnContact.get());
    Run(1);
    engine::Transform* panel = settings->contactView->transform();
    EXPECT_EQ(c.zhShown, panel->Find("panel/titleZh")->gameObject()->activeSelf());
    EXPECT_EQ(c.zhShown, panel->Find("panel/infoZh")->gameObject()->activeSelf());
    EXPECT_TRUE(panel->Find("panel/titleEn")->gameObject()->activeSelf());
    Click(panel->Find("panel/btnPrivacy")->gameObject()->GetComponent<engine::UI::Button>());
    Click(panel->Find("panel/btnWebsite")->gameObject()->GetComponent<engine::UI::Button>());
    ASSERT_EQ(2u, urls.size());
    EXPECT_NE(std::string::npos, urls[0].find("#app=School%20Town"));
    EXPECT_EQ(std::string::npos, urls[1].find("School")) << "only btnPrivacy gets the product name";
  }
}

TEST_F(SettingUITest, LinkButtonsAndEnglishPictures) {
  // The object's name decides here: btnPrivacy gets the escaped product name added to its link,
  // while btnOther opens its link as it stands.
  auto* privacy = ButtonObj("btnPrivacy")->gameObject()->AddComponent<CPNS::UI::LinkButton>();
  privacy->link = "https://host.example/p#app=";
  auto* other = ButtonObj("btnOther")->gameObject()->AddComponent<CPNS::UI::LinkButton>();
  other->link = "https://host.example/o";
  auto english = engine::Sprite::CreatePlaceholder("en", {64, 32});
  auto* imageGo = UI("picture", nullptr, {0, 0}, {10, 10});
  auto* image = imageGo->AddComponent<engine::UI::Image>();
  imageGo->AddComponent<CPNS::ExLocale>()->enSp = english;
  auto* spriteGo = engine::GameObject::Create("sprite");
  auto* renderer = spriteGo->AddComponent<engine::SpriteRenderer>();
  spriteGo->AddComponent<CPNS::ExLocale>()->enSp = english;
  // Chinese is chosen on purpose: a swap that followed the language would leave the English
  // pictures unused.
  SetLanguage(engine::SystemLanguage::ChineseSimplified);
  Run(1);
  Click(privacy->gameObject()->GetComponent<engine::UI::Button>());
  Click(other->gameObject()->GetComponent<engine::UI::Button>());
  EXPECT_EQ((std::vector<std::string>{"https://host.example/p#app=School%20Town", "https://host.example/o"}), urls);
  EXPECT_EQ(english, image->sprite()) << "the pages always use their English pictures";
  auto* rt = static_cast<engine::RectTransform*>(imageGo->transform());
  // The object was made 10 wide and has to grow to the 64 of its sprite.
  EXPECT_EQ(english->rect().width, rt->sizeDelta().x) << "at the picture's native size";
  EXPECT_EQ(english, renderer->sprite());
}

// Letters and the marks - _ . ~ stay as they are, and other characters become one %XX for each
// UTF-8 byte. 学 takes three bytes and gives %E5%AD%A6, so the two characters of 学校 give six
// escapes.
TEST_F(SettingUITest, EscapingForAUri) {
  const std::pair<std::string, std::string> cases[] = {
      {"School Town", "School%20Town"}, {"a-b_c.d~e", "a-b_c.d~e"}, {"x&y=z#", "x%26y%3Dz%23"}, {"学校", "%E5%AD%A6%E6%A0%A1"}, {"", ""}};
  for (const auto& [in, out] : cases) EXPECT_EQ(out, CPNS::CPServices::EscapeDataString(in)) << in;
}

}  // namespace
}  // namespace cpviews_test
