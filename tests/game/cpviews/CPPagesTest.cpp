// The start page, the detail page and their tiles.
#include <gtest/gtest.h>

#include "CPNS/CPDemo.h"
#include "CPNS/CPDetail.h"
#include "CPNS/CPItem.h"
#include "CPNS/CPStartPage.h"
#include "CPNS/ForParents.h"
#include "PageFixture.h"

using CPNS::CPDetail;
using CPNS::CPItem;
using CPNS::CPNSData;
using CPNS::CPStartPage;

namespace cpviews_test {
namespace {

// Builds a start page by hand under the fixture's canvas, opens the detail page through the
// manager, and checks what both do with one shared configuration. Data runs from ConfigText
// through CPNSData::config into buttons and tiles, which ask the manager for icon items; Run then
// advances frames so that the manager's queue can hand over sprites a test put in the cache. Cache
// entries are prepared before the configuration is parsed, because parsing can build a waiting
// page on the spot. Taps end in the fixture's events and stores lists, which are compared with the
// expected names and links.
const std::string kBase = "https://cdn.example/";

// `extra` lands behind the existing keys and before the closing brace, so it has to begin with a
// comma. Passing a key that is already present, such as status, makes a duplicate, and the tests
// count on the later value winning. The numbers in reclist and list are indexes into games:
// reclist begins 2, 0, so the first start tile is g2 and the second is g0.
std::string ConfigText(const std::string& extra = "") {
  return R"j({"status":"on","parentBtn":"p","baseUrl":"https://cdn.example/","hoticon":"hot.png",
    "rec":{"icon":"rec.png","link":"market://details?id=rec"},
    "newGame":{"icon":"new.png","link":"https://store.example/new"},
    "feature":{"icon":"feat.png","link":"market://details?id=feat"},
    "games":[{"icon":"g0.png","link":"market://details?id=g0"},{"icon":"g1.png","link":"market://details?id=g1"},
             {"icon":"g2.png","link":"market://details?id=g2"}],
    "reclist":[2,0,1,1,1,1,1,1],"list":[1,1,2,0,1,1,1,1,1])j" +
         extra + "}";
}

class CPPagesTest : public PageFixture {
 protected:
  // The active tiles of a container (its template, if it holds one, is inactive).
  // The start page in the title canvas with its buttons and an inactive tile template.
  CPStartPage* StartPage() {
    // The component is added before its fields are wired. That works because the page starts in
    // the first Run, not in AddComponent, so a test has to call this before it runs a frame.
    engine::GameObject* go = UI("CPStartPage", canvas->transform(), {0, 0}, {1920, 1080});
    auto* page = go->AddComponent<CPStartPage>();
    page->btnHot = ButtonObj("btnHot", go->transform(), {-800, 400});
    // Kept in the fixture so that a test can tell the button's own picture from a downloaded icon.
    hotPicture = engine::Sprite::CreatePlaceholder("hot picture", {8, 8});
    page->btnHot->gameObject()->GetComponent<engine::UI::Image>()->SetSprite(hotPicture);
    page->btnFeatured = ButtonObj("btnFeatured", go->transform(), {800, 400});
    page->itemContainer = UI("row", go->transform(), {0, -400}, {1500, 200})->transform();
    page->itemTpl = Tile("itemTpl", go->transform());
    return page;
  }
  // The icon field points at the image on the tile's own object. Clones made from this template
  // are expected to point at their own image in turn, not at the template's.
  CPItem* Tile(const std::string& name, engine::Transform* parent) {
    auto* button = ButtonObj(name, parent);
    auto* item = button->gameObject()->AddComponent<CPItem>();
    item->icon = button->gameObject()->GetComponent<engine::UI::Image>();
    button->gameObject()->SetActive(false);
    return item;
  }
  // Results keep the child order, so an index here follows the order of reclist or list. With a
  // template inside the container, the index is one less than the sibling index.
  std::vector<CPItem*> Tiles(engine::Transform* container) const {
    std::vector<CPItem*> out;
    for (int i = 0; i < container->childCount(); ++i)
      if (auto* t = container->GetChild(i)->gameObject()->GetComponent<CPItem>(); t && t->gameObject()->activeSelf())
        out.push_back(t);
    return out;
  }
  // Null while the manager holds no detail page, which the tests use as the sign that nothing has
  // opened it.
  CPDetail* Detail() const { return dynamic_cast<CPDetail*>(manager->cPDetail.get()); }
  void CacheAll() {
    for (const char* name : {"hot.png", "rec.png", "new.png", "feat.png", "g0.png", "g1.png", "g2.png"}) Cached(kBase + name);
  }

  std::shared_ptr<engine::Sprite> hotPicture;
};

// Parsing comes before the page exists, so the page finds a ready configuration when it starts and
// has no event to wait for.
TEST_F(CPPagesTest, AConfigurationReadyAtStartBuildsEverythingInTheFirstFrame) {
  CacheAll();
  ASSERT_TRUE(CPNSData::config.Parse(ConfigText()));
  auto* page = StartPage();
  Run(1);
  ASSERT_NE(nullptr, Detail()) << "the detail page slides in at once";
  EXPECT_TRUE(Detail()->gameObject()->activeSelf());
  auto tiles = Tiles(page->itemContainer.get());
  ASSERT_EQ(8u, tiles.size());
  // reclist[0] is 2 and reclist[1] is 0, hence g2 and g0. The icon address is baseUrl joined with
  // the file name from the games entry.
  EXPECT_EQ("market://details?id=g2", tiles[0]->link);
  EXPECT_EQ(kBase + "g0.png", tiles[1]->iconUrl);
  for (auto* t : tiles) {
    EXPECT_TRUE(t->isStartPageItem);
    EXPECT_TRUE(t->handled) << "start-page tiles ask at once";
    EXPECT_TRUE(t->gameObject()->activeSelf());
  }
  Run(3);  // the manager's queue hands out the cached icons
  EXPECT_TRUE(page->btnHot->gameObject()->activeSelf());
  EXPECT_TRUE(page->btnFeatured->gameObject()->activeSelf());
  // Asking the manager again for the same address gives the item the page already uses, so equal
  // pointers prove that the button shows that very sprite.
  EXPECT_EQ(manager->AppendIcon(kBase + "hot.png")->sprite, page->btnHot->gameObject()->GetComponent<engine::UI::Image>()->sprite());
  // The start page's featured button takes its icon from the rec entry; the feature entry belongs
  // to the large tile on the detail page.
  EXPECT_EQ(manager->AppendIcon(kBase + "rec.png")->sprite,
            page->btnFeatured->gameObject()->GetComponent<engine::UI::Image>()->sprite());
  EXPECT_EQ(manager->AppendIcon(kBase + "g2.png")->sprite, tiles[0]->icon->sprite());
}

TEST_F(CPPagesTest, WithoutAConfigurationThePageWaitsHiddenAndReactsToTheFirstReadyOne) {
  auto* page = StartPage();
  Run(2);
  EXPECT_FALSE(page->btnHot->gameObject()->activeSelf());
  EXPECT_FALSE(page->btnFeatured->gameObject()->activeSelf());
  EXPECT_TRUE(Tiles(page->itemContainer.get()).empty());
  EXPECT_EQ(nullptr, Detail());
  // The second status key overrides the "on" before it. Parse returns false and the page stays
  // subscribed, which the later successful Parse depends on.
  EXPECT_FALSE(CPNSData::config.Parse(ConfigText(R"j(,"status":"off")j")));
  Run(1);
  EXPECT_EQ(nullptr, Detail()) << "a switched-off answer opens nothing";

  CacheAll();
  ASSERT_TRUE(CPNSData::config.Parse(ConfigText()));
  // No frame runs between Parse and these checks, so the ready event has to build the tiles and
  // open the detail page inside the Parse call itself.
  EXPECT_NE(nullptr, Detail());
  EXPECT_EQ(8u, Tiles(page->itemContainer.get()).size());
  EXPECT_EQ(0u, CPNSData::config.OnReady.Count()) << "the page unsubscribed";
}

// The two buttons treat a missing icon differently: the hot button falls back to the picture it
// was given, while the featured button has to stay hidden until a sprite arrives.
TEST_F(CPPagesTest, HotButtonWithoutIconShowsItsOwnPictureAtOnceAndIconlessFeaturedStaysHidden) {
  Pending(kBase + "rec.png");
  ASSERT_TRUE(CPNSData::config.Parse(ConfigText(R"j(,"hoticon":"")j")));
  auto* page = StartPage();
  Run(1);
  EXPECT_TRUE(page->btnHot->gameObject()->activeSelf());
  EXPECT_EQ(hotPicture, page->btnHot->gameObject()->GetComponent<engine::UI::Image>()->sprite());
  EXPECT_EQ(nullptr, page->hotIconItem);
  Run(3);
  EXPECT_FALSE(page->btnFeatured->gameObject()->activeSelf()) << "its icon has not come";
  // Delivers a null sprite by hand. The button stays hidden, yet the delivery still ends the
  // page's subscription, so the count below is zero.
  page->featureIconItem->OnIconLoaded(nullptr);
  EXPECT_FALSE(page->btnFeatured->gameObject()->activeSelf()) << "an item without a sprite leaves it hidden";
  EXPECT_EQ(0u, page->featureIconItem->OnLoaded.Count());
}

TEST_F(CPPagesTest, TapsRaiseTheirNamesAndOpenOnlySafeLinks) {
  CacheAll();
  ASSERT_TRUE(CPNSData::config.Parse(ConfigText()));
  auto* page = StartPage();
  Run(4);
  auto tiles = Tiles(page->itemContainer.get());
  ASSERT_EQ(8u, tiles.size());
  auto* detail = Detail();
  ASSERT_NE(nullptr, detail);
  auto detailTiles = Tiles(detail->listContainer.get());
  ASSERT_EQ(9u, detailTiles.size());
  // Event names are numbered by sibling position plus one. The template takes child 0, so the
  // first detail tile is at index 1 and its number is 2, while start tiles have no template in
  // their row and begin at 1.
  ASSERT_EQ(detailTiles[0]->transform()->GetSiblingIndex(), 1) << "the template is the container's first child";

  struct Case {
    std::function<void()> tap;
    std::vector<std::string> events;
    std::vector<std::string> stores;
  };
  // Worked numbers: detailTiles[5] has sibling index 6 and raises number 7, while detailTiles[6]
  // would be number 8, raises no event and still opens its link. On the start page tiles[0] is
  // number 1 and tiles[7] is number 8.
  const std::vector<Case> cases = {
      {[&] { Click(page->btnFeatured.get()); }, {"热门推荐按钮点击次数"}, {"market://details?id=rec"}},
      {[&] { Click(detail->newGameItem.get()); }, {"更新位置的点击次数"}, {"https://store.example/new"}},
      {[&] { Click(detail->featuredGameItem.get()); }, {"热门推荐的点击次数"}, {"market://details?id=feat"}},
      {[&] { tiles[0]->OnClick(); }, {"外推荐1位置的点击次数"}, {"market://details?id=g2"}},
      {[&] { tiles[7]->OnClick(); }, {"外推荐8位置的点击次数"}, {"market://details?id=g1"}},
      // Detail tiles sit behind the template: sibling positions 2.. for the list's first tile.
      {[&] { detailTiles[5]->OnClick(); }, {"内推荐7位置的点击次数"}, {"market://details?id=g1"}},
      {[&] { detailTiles[6]->OnClick(); }, {}, {"market://details?id=g1"}},
      {[&] { Click(detailTiles[1]->GetComponent<engine::UI::Button>()); }, {"内推荐3位置的点击次数"}, {"market://details?id=g1"}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    events.clear();
    stores.clear();
    cases[i].tap();
    EXPECT_EQ(cases[i].events, events);
    EXPECT_EQ(cases[i].stores, stores);
  }

  // A link of another scheme is never opened, whatever put it there.
  events.clear();
  stores.clear();
  // The page was built with a market link, so an empty stores list also shows that the button
  // reads the configuration at the moment of the tap. The click event is raised whether or not the
  // link may open.
  CPNSData::config.config.rec.link = "javascript:alert(1)";
  tiles[0]->link = "intent://evil";
  Click(page->btnFeatured.get());
  tiles[0]->OnClick();
  EXPECT_EQ((std::vector<std::string>{"热门推荐按钮点击次数", "外推荐1位置的点击次数"}), events);
  EXPECT_TRUE(stores.empty());

  events.clear();
  Click(page->btnHot.get());
  EXPECT_EQ(std::vector<std::string>{"弹窗推荐按钮点击次数"}, events);
  EXPECT_EQ(detail, Detail()) << "the hot button shows the same detail page";
}

// Distance is the list's offset plus the tile's own x. With the tile at 1600, a list at -99 gives
// 1501 and nothing is asked; at -100 the sum is 1500 and the request goes out.
TEST_F(CPPagesTest, ADetailTileFarRightAsksForItsIconOnlyWhenScrolledNear) {
  Cached(kBase + "far.png");
  engine::GameObject* list = UI("list", canvas->transform());
  auto* tpl = Tile("tpl", list->transform());
  auto* tile = engine::Object::Instantiate(tpl, list->transform());
  tile->transform()->SetLocalPosition({1600, 0, 0});
  tile->SetInfo("market://details?id=far", kBase + "far.png", false);
  EXPECT_FALSE(tile->handled) << "a detail tile waits for its first frame";
  // Several frames pass to show that the tile has started and keeps waiting, rather than asking
  // once its first frame is over.
  Run(5);
  EXPECT_TRUE(tile->started);
  EXPECT_FALSE(tile->handled);
  list->transform()->SetLocalPosition({-99, 0, 0});
  Run(1);
  EXPECT_FALSE(tile->handled) << "1501 is still too far";
  list->transform()->SetLocalPosition({-100, 0, 0});
  Run(1);
  EXPECT_TRUE(tile->handled);
  Run(2);
  EXPECT_EQ(manager->AppendIcon(kBase + "far.png")->sprite, tile->icon->sprite());

  // A tile destroyed while it waits ends its routine quietly.
  auto* gone = engine::Object::Instantiate(tpl, list->transform());
  gone->transform()->SetLocalPosition({5000, 0, 0});
  gone->SetInfo("", kBase + "gone.png", false);
  Run(2);
  // The tile is destroyed while its routine still waits at x 5000. The frames that follow would
  // expose a routine that goes on using it, and the missing icons entry shows that the request was
  // never made.
  engine::Object::Destroy(gone->gameObject());
  Run(3);
  EXPECT_EQ(0u, manager->icons.count(kBase + "gone.png"));
}

TEST_F(CPPagesTest, ContentAnchorsFollowTheScreenShape) {
  struct Case {
    float aspect, min, max;
  };
  // The expected values fit a straight line between aspect 1.33 and 1.77, held constant outside
  // that range. For 1.6 the lower anchor is 0.1 - 0.05 * 0.27 / 0.44 = 0.0693, and the upper one
  // is 1 minus that.
  const Case cases[] = {{2.0f, 0.05f, 0.95f}, {1.77f, 0.05f, 0.95f}, {1.6f, 0.0693f, 0.9307f},
                        {1.33f, 0.1f, 0.9f},  {1.0f, 0.1f, 0.9f}};
  for (const auto& c : cases) {
    engine::Vector2 min, max;
    CPDetail::AnchorsFor(c.aspect, min, max);
    EXPECT_NEAR(c.min, min.y, 1e-3f) << c.aspect;
    EXPECT_NEAR(c.max, max.y, 1e-3f) << c.aspect;
    EXPECT_FLOAT_EQ(0.5f, min.x);
    EXPECT_FLOAT_EQ(0.5f, max.x);
  }
  // 1920 / 1200 is 1.6, the middle case of the table. The resolution is set before the page opens,
  // because opening it is what applies the anchors.
  engine::Screen::SetResolution(1920, 1200);
  ASSERT_TRUE(CPNSData::config.Parse(ConfigText()));
  manager->ShowRecDetail();
  ASSERT_NE(nullptr, Detail());
  EXPECT_NEAR(0.0693f, Detail()->content->anchorMin().y, 1e-3f);
}

TEST_F(CPPagesTest, EachShowSlidesTheContentUpWithTheCloseButtonHidden) {
  ASSERT_TRUE(CPNSData::config.Parse(ConfigText()));
  manager->ShowRecDetail();
  auto* detail = Detail();
  ASSERT_NE(nullptr, detail);
  // The second round closes the page and shows the same object again, so the slide has to restart
  // from its first position instead of staying where it ended.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) {
      Click(detail->btnClose.get());
      EXPECT_FALSE(detail->gameObject()->activeSelf());
      manager->ShowRecDetail();
    }
    EXPECT_TRUE(detail->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(-540.0f, detail->content->localPosition().y);
    EXPECT_FALSE(detail->btnClose->gameObject()->activeSelf());
    // At 60 frames a second, 15 frames are 0.25 s and the slide is still under way; after 20 more,
    // about 0.58 s in total, it has to be finished.
    Run(15);
    EXPECT_GT(detail->content->localPosition().y, -540.0f);
    EXPECT_FALSE(detail->btnClose->gameObject()->activeSelf()) << "hidden during the slide";
    Run(20);
    EXPECT_FLOAT_EQ(19.0f, detail->content->localPosition().y);
    EXPECT_TRUE(detail->btnClose->gameObject()->activeSelf());
  }
  // Two shows with a list of nine entries would leave 18 tiles if showing the page rebuilt the
  // list.
  EXPECT_EQ(9u, Tiles(detail->listContainer.get()).size()) << "the list is built once";
}

TEST_F(CPPagesTest, TheDetailTemplateShowsItsLargeTilesIconsWhenTheyArrive) {
  // One large icon stays on its way and the other fails, so both outcomes are checked on the same
  // page.
  Pending(kBase + "new.png");
  Failed(kBase + "feat.png");
  ASSERT_TRUE(CPNSData::config.Parse(ConfigText()));
  manager->ShowRecDetail();
  Run(3);
  auto* detail = Detail();
  auto* newIcon = detail->newGameItem->transform()->GetChild(0)->gameObject()->GetComponent<engine::UI::Image>();
  EXPECT_EQ(nullptr, newIcon->sprite());
  Arrive(kBase + "new.png");
  EXPECT_EQ(manager->AppendIcon(kBase + "new.png")->sprite, newIcon->sprite());
  // The comparison before this one would also hold if both sprites were null, so this check makes
  // it count.
  EXPECT_NE(nullptr, newIcon->sprite());
  // A failure delivers nothing, so the page's handler stays on the item. Destroying the page has
  // to remove it, or the item would keep a handler into a dead object.
  EXPECT_EQ(1u, detail->featureIconItem->OnLoaded.Count()) << "a failed icon leaves the template's picture";
  engine::Object::Destroy(detail->gameObject());
  Run(1);
  EXPECT_EQ(0u, manager->AppendIcon(kBase + "feat.png")->OnLoaded.Count()) << "the destroyed page unsubscribed";
}

TEST_F(CPPagesTest, TheDetailTemplatesListTilesShowTheirIcons) {
  CacheAll();
  ASSERT_TRUE(CPNSData::config.Parse(ConfigText()));
  manager->ShowRecDetail();
  Run(3);
  ASSERT_NE(nullptr, Detail());
  auto tiles = Tiles(Detail()->listContainer.get());
  ASSERT_FALSE(tiles.empty());
  // Each clone must carry a reference to its own image. If clones kept the template's reference,
  // icons would land on the hidden template and the visible tiles would stay blank.
  for (CPItem* tile : tiles) {
    SCOPED_TRACE(tile->iconUrl);
    ASSERT_NE(nullptr, tile->icon.get()) << "the shipped tile names its picture";
    EXPECT_EQ(tile->gameObject(), tile->icon->gameObject()) << "its own picture, not the template's";
    EXPECT_EQ(manager->AppendIcon(tile->iconUrl)->sprite, tile->icon->sprite());
  }
}

TEST_F(CPPagesTest, AStartPageDestroyedBeforeTheConfigurationLeavesNoHandler) {
  auto* page = StartPage();
  Run(1);
  EXPECT_EQ(1u, CPNSData::config.OnReady.Count());
  engine::Object::Destroy(page->gameObject());
  Run(1);
  EXPECT_EQ(0u, CPNSData::config.OnReady.Count());
  // With a handler left behind, this Parse would call into the destroyed page.
  ASSERT_TRUE(CPNSData::config.Parse(ConfigText()));
  EXPECT_EQ(nullptr, Detail());
}

TEST_F(CPPagesTest, TheManagerOpensTheParentsPanelOnceAndShowsItAgain) {
  manager->ShowParent();
  auto* parents = dynamic_cast<CPNS::ForParents*>(manager->forParents.get());
  ASSERT_NE(nullptr, parents);
  EXPECT_TRUE(parents->gameObject()->activeSelf());
  Run(1);
  Click(parents->btnHome.get());
  EXPECT_FALSE(parents->gameObject()->activeSelf());
  // The home button hides the panel without destroying it, so the second call has to find and
  // reactivate the same object.
  manager->ShowParent();
  EXPECT_EQ(parents, dynamic_cast<CPNS::ForParents*>(manager->forParents.get()));
  EXPECT_TRUE(parents->gameObject()->activeSelf());
}

TEST_F(CPPagesTest, DemoHidesItsButtonAndOpensTheStartPage) {
  auto* demo = UI("demo", canvas->transform())->AddComponent<CPNS::CPDemo>();
  demo->btnTest = ButtonObj("btnTest", canvas->transform());
  // A bare object is enough here, since the demo is only expected to activate it.
  demo->cPStartPage = UI("start", canvas->transform());
  demo->cPStartPage->SetActive(false);
  Run(1);
  Click(demo->btnTest.get());
  EXPECT_FALSE(demo->btnTest->gameObject()->activeSelf());
  // Called directly, in place of the privacy step that would report its completion after the
  // button was tapped.
  demo->OnPrivacyComplete();
  EXPECT_TRUE(demo->cPStartPage->activeSelf());
}

}  // namespace
}  // namespace cpviews_test
