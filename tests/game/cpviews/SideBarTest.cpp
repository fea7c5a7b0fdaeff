// The promotion side bar, the rotating icon and the recommended-app button.
#include <gtest/gtest.h>

#include "CPNS/NuboCp2025.h"
#include "CPNS/Play2025.h"
#include "CPNS/RecItem2025.h"
#include "CPNS/RecommendApp.h"
#include "PageFixture.h"
#include "engine/core/SceneManager.h"

using DorvoFMK::PromoIconManager;

namespace cpviews_test {
namespace {

// Exercises three promotion views: a side bar that builds an entry per app and asks for icons as
// they come into view, an icon that cycles its pictures, and a button that opens a store page.
// Feed writes the JSON for ParseData, giving app 1 a javascript link; a bar takes the result at
// its start or waits for it on OnReady. Scrolling is imitated by moving objects and invoking
// onValueChanged. The cycling icon is timed by counting frames, sixty to the second.
std::string Feed(int apps) {
  std::string list;
  for (int i = 0; i < apps; ++i) {
    if (i) list += ",";
    const std::string n = std::to_string(i);
    list += R"({"icon":"s)" + n + R"(.png","link":")" + (i == 1 ? std::string("javascript:x()") : "market://details?id=s" + n) +
            R"(","name":"App)" + n + "\"}";
  }
  return R"({"baseUrl":"https://cdn.example/","apps":[)" + list + "]}";
}

class SideBarTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    PromoIconManager::Instance()->AnalyticsListener.Add([this](const std::string& n) { feedEvents.push_back(n); });
  }
  // viewport (height 400) > content > an inactive entry template far below the view.
  NuboCp2025* SideBar() {
    engine::GameObject* viewport = UI("sidebar", canvas->transform(), {800, 0}, {200, 400});
    auto* bar = viewport->AddComponent<NuboCp2025>();
    bar->sr = viewport->AddComponent<engine::UI::ScrollRect>();
    engine::GameObject* content = UI("content", viewport->transform(), {0, 0}, {200, 1200});
    bar->container = static_cast<engine::RectTransform*>(content->transform());
    bar->sr->SetContent(bar->container.get());
    // Placed under the canvas and not under the content, so that Entries finds only the built
    // entries. They begin at its y of -1000, out of view, until Place moves them.
    auto* entry = ButtonObj("entry", canvas->transform(), {0, -1000}, {180, 140});
    Add<engine::UI::Image>("icon", entry->transform());
    entry->gameObject()->SetActive(false);
    bar->tpl = entry->gameObject();
    return bar;
  }
  static std::vector<engine::GameObject*> Entries(NuboCp2025* bar) {
    std::vector<engine::GameObject*> out;
    for (int i = 0; i < bar->container->childCount(); ++i) out.push_back(bar->container->GetChild(i)->gameObject());
    return out;
  }
  static engine::UI::Image* IconOf(engine::GameObject* entry) {
    return entry->transform()->Find("icon")->gameObject()->GetComponent<engine::UI::Image>();
  }
  static void Place(engine::GameObject* entry, float y) {
    static_cast<engine::RectTransform*>(entry->transform())->SetAnchoredPosition({0, y});
  }
  std::vector<std::string> feedEvents;
};

// An entry stays in bar->items until it first comes into view and its icon is asked for, so the
// size of items tells how many are still waiting.
TEST_F(SideBarTest, EntriesGetTheirIconsOnlyWhenScrolledIntoViewEachOnce) {
  for (int i = 0; i < 5; ++i) Cached("https://cdn.example/s" + std::to_string(i) + ".png");
  // Overrides the cached state just given to s2: its request stays open until Arrive, while the
  // other four icons are there at once.
  Pending("https://cdn.example/s2.png");
  auto* bar = SideBar();
  Run(1);
  EXPECT_TRUE(Entries(bar).empty()) << "waiting for the feed";
  ASSERT_TRUE(PromoIconManager::Instance()->ParseData(Feed(5)));
  auto entries = Entries(bar);
  ASSERT_EQ(5u, entries.size());
  EXPECT_EQ(5u, bar->items.size()) << "all below the view";
  for (auto* e : entries) {
    EXPECT_TRUE(e->activeSelf());
    EXPECT_FALSE(IconOf(e)->enabled()) << "icons stay off until they arrive";
  }

  // Puts the entries at 0, -150, -300, -450 and -600.
  for (int i = 0; i < 5; ++i) Place(entries[static_cast<size_t>(i)], -150.0f * i);
  // Moving an object does not raise the scroll event, so it is invoked by hand to make the bar
  // look again.
  bar->sr->onValueChanged.Invoke({0, 0});
  // Three of the five have been asked for, which leaves 5 - 3 = 2 waiting. Entry 2 is no longer
  // among them although its picture has not arrived.
  EXPECT_EQ(2u, bar->items.size()) << "y 0, -150 and -300 are in view; -450 and -600 are not";
  EXPECT_TRUE(IconOf(entries[0])->enabled());
  EXPECT_NE(nullptr, IconOf(entries[0])->sprite());
  EXPECT_FALSE(IconOf(entries[2])->enabled()) << "its icon is still on its way";
  EXPECT_FALSE(IconOf(entries[3])->enabled());
  auto pending = DorvoFMK::LocalFileManager::Instance()->Get("https://cdn.example/s2.png");
  EXPECT_EQ(1u, pending->listeners.size());

  // Lifts the content by 250, so the last two entries go from -450 and -600 to -200 and -350 and
  // come into view.
  bar->container->SetLocalPosition({0, 250, 0});
  bar->sr->onValueChanged.Invoke({0, 0});
  // A second event at the same position must not ask again; the listener count below would show a
  // repeated request for s2.
  bar->sr->onValueChanged.Invoke({0, 0});
  EXPECT_TRUE(bar->items.empty());
  EXPECT_TRUE(IconOf(entries[4])->enabled());
  EXPECT_EQ(1u, pending->listeners.size()) << "an entry's icon is asked for once";
  Arrive("https://cdn.example/s2.png");
  EXPECT_TRUE(IconOf(entries[2])->enabled());
}

TEST_F(SideBarTest, AFeedReadyAtStartBuildsAtOnceAndTapsOpenSafeLinksAndLog) {
  ASSERT_TRUE(PromoIconManager::Instance()->ParseData(Feed(2)));
  auto* bar = SideBar();
  Run(1);
  auto entries = Entries(bar);
  ASSERT_EQ(2u, entries.size());
  // With the feed already there the bar builds at once and leaves no handler behind on OnReady.
  EXPECT_EQ(0u, PromoIconManager::Instance()->OnReady.Count());
  Click(entries[0]->GetComponent<engine::UI::Button>());
  Click(entries[1]->GetComponent<engine::UI::Button>());
  EXPECT_EQ(std::vector<std::string>{"market://details?id=s0"}, urls) << "the javascript link is never opened";
  // The refused link still counts as a tap: opening and logging do not depend on each other. Each
  // name is M + the app's name + 点击的次数.
  EXPECT_EQ((std::vector<std::string>{"MApp0点击的次数", "MApp1点击的次数"}), feedEvents);
}

// The manager outlives the bar. A handler left on OnReady would run against a destroyed object as
// soon as the feed is parsed.
TEST_F(SideBarTest, ASideBarDestroyedBeforeTheFeedLeavesNoHandler) {
  auto* bar = SideBar();
  Run(1);
  engine::Object::Destroy(bar->gameObject());
  Run(1);
  EXPECT_EQ(0u, PromoIconManager::Instance()->OnReady.Count());
  EXPECT_TRUE(PromoIconManager::Instance()->ParseData(Feed(1)));
}

// On the title, each entry's picture covers its own entry, so a tap on it opens that entry.
TEST_F(SideBarTest, OnTheTitleEachPictureCoversItsOwnEntry) {
  ASSERT_TRUE(PromoIconManager::Instance()->ParseData(Feed(3)));
  // This bar comes from the Start scene and not from SideBar(), so the corners measured are those
  // of the scene's own entry layout. The feed is parsed before loading, so the entries can be
  // built when the bar starts.
  engine::SceneManager::LoadScene("Start");
  Run(3);
  auto* bar = engine::FindObjectOfType<NuboCp2025>();
  ASSERT_NE(bar, nullptr);
  int shown = 0;
  for (auto* e : Entries(bar)) {
    if (!e->activeSelf()) continue;
    ++shown;
    engine::Vector3 entry[4], picture[4];
    static_cast<engine::RectTransform*>(e->transform())->GetWorldCorners(entry);
    static_cast<engine::RectTransform*>(e->transform()->Find("icon"))->GetWorldCorners(picture);
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(picture[k].x, entry[k].x, 1e-3) << "entry " << shown << " corner " << k;
      EXPECT_NEAR(picture[k].y, entry[k].y, 1e-3) << "entry " << shown << " corner " << k;
    }
  }
  // Inactive children were skipped above, so this count makes sure that three entries were really
  // compared and the loop did not pass on nothing.
  EXPECT_EQ(shown, 3);
}

class Play2025Test : public ViewFixture {
 protected:
  Play2025* Icon(int pictures) {
    engine::GameObject* go = UI("play");
    engine::GameObject* holder = UI("icons", go->transform());
    // The pictures are in place before the component is added and started, since it gathers them
    // from its children.
    for (int i = 0; i < pictures; ++i) Add<engine::UI::Image>("p" + std::to_string(i), holder->transform());
    auto* play = go->AddComponent<Play2025>();
    Run(1);
    return play;
  }
  static bool Active(Play2025* p, int i) { return p->icons[static_cast<size_t>(i)]->gameObject()->activeSelf(); }
  static float Alpha(Play2025* p, int i) { return p->icons[static_cast<size_t>(i)]->color().a; }
};

TEST_F(Play2025Test, EveryThreeSecondsTheNextPictureFadesInOnTopAndThePreviousGoes) {
  auto* play = Icon(3);
  EXPECT_EQ(3, play->total);
  EXPECT_EQ(9u, play->configs.size());
  // Icon has already run one frame, so this makes 171 frames, and 171 / 60 = 2.85.
  Run(170);  // 2.85 s
  EXPECT_EQ(0, play->idx);
  // 182 frames in all, about 3.03 s, so the fade has only just begun.
  Run(11);   // past 3 s: the change
  EXPECT_EQ(1, play->idx);
  // Siblings are drawn in order, so index 2, the last of three, lies above the others.
  EXPECT_EQ(2, play->icons[1]->transform()->GetSiblingIndex()) << "drawn on top";
  EXPECT_LT(Alpha(play, 1), 1.0f);
  EXPECT_TRUE(Active(play, 0)) << "the previous stays while the next fades in";
  // 195 frames, 3.25 s: the fade is over, and only now may the previous picture be switched off.
  Run(13);
  EXPECT_FLOAT_EQ(1.0f, Alpha(play, 1));
  EXPECT_FALSE(Active(play, 0));
  EXPECT_TRUE(Active(play, 1));
  // Six more seconds lead from 3.25 s to 9.25 s and pass the changes at 6 s and 9 s, so idx goes
  // from 1 to 2 and then wraps to 0.
  Run(360);  // two more changes: back to the first picture
  EXPECT_EQ(0, play->idx);
  EXPECT_TRUE(Active(play, 0));
  EXPECT_FALSE(Active(play, 2));
}

// With one picture the next and the previous are the same object, so switching off the previous
// after the fade would leave nothing on screen.
TEST_F(Play2025Test, ASinglePictureFadesInAgainAndStaysOn) {
  auto* play = Icon(1);
  Run(181);
  EXPECT_LT(Alpha(play, 0), 0.5f) << "faded in from transparent";
  Run(20);
  EXPECT_FLOAT_EQ(1.0f, Alpha(play, 0));
  EXPECT_TRUE(Active(play, 0)) << "the one picture is not switched off";
  Run(200);
  EXPECT_TRUE(Active(play, 0));
  // With no pictures there is no valid index, so a run past the three-second change has to leave
  // the empty list alone.
  auto* empty = Icon(0);
  Run(200);
  EXPECT_EQ(0, empty->total);
}

class RecItem2025Test : public ViewFixture {};

// A tap on the button logs with 弹窗 and a call of BtnClick with 推荐. An empty eventName logs
// nothing, yet the store page still opens in both ways.
TEST_F(RecItem2025Test, LogsItsNameAndOpensTheStorePage) {
  struct Case {
    std::string eventName;
    bool viaBtnClick;
    std::vector<std::string> analytics;
  };
  const Case cases[] = {{"学校", false, {"弹窗学校点击次数"}},
                        {"学校", true, {"推荐学校点击次数"}},
                        {"", false, {}},
                        {"", true, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.eventName + (c.viaBtnClick ? " BtnClick" : " tap"));
    Reset();
    // The recording vectors are emptied by hand, so that a case is not compared with what the one
    // before it recorded.
    analytics.clear();
    stores.clear();
    auto* button = ButtonObj("rec");
    auto* rec = button->gameObject()->AddComponent<RecItem2025>();
    rec->packageName = "com.rindle.other";
    rec->eventName = c.eventName;
    Run(1);
    if (c.viaBtnClick) rec->BtnClick();
    else Click(button);
    EXPECT_EQ(c.analytics, analytics);
    EXPECT_EQ(std::vector<std::string>{"market://details?id=com.rindle.other"}, stores);
  }
  RecommendApp app(nullptr, "market://details?id=x");
  EXPECT_EQ("market://details?id=x", app.link);
  EXPECT_EQ(nullptr, RecommendApp::moreAppSpr);
}

}  // namespace
}  // namespace cpviews_test
