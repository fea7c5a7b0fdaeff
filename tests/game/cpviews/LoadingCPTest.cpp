// The loading-screen promotion view: its tiles and its dots.
#include <gtest/gtest.h>

#include "CPNS/CPDetail.h"
#include "CPNS/CPItem.h"
#include "CPNS/LoadingCP.h"
#include "CPNS/LoadingCpManager.h"
#include "PageFixture.h"

using Vessa::CPNS::LoadingCP;
using Vessa::CPNS::LoadingCpItemView;
using Vessa::CPNS::LoadingCpManager;

namespace cpviews_test {
namespace {

// Feeds app lists to LoadingCpManager and checks how a hand-built LoadingCP view with three tiles
// and three dots shows them. A view that starts after the list takes it in its first frame; one
// that starts earlier subscribes to OnReady and fills its tiles inside Parse. Each tile holds one
// entry of the manager's list as its dataSource and waits on that entry's OnIconReady for the
// picture, which comes through the same CPManager queue that serves the start page. The dots run
// on elapsed time alone, independent of the list.
const std::string kBase = "https://cdn.example/";

// Entry i gets icon l<i>.png and a link ending in l<i>, so a tile's content tells which entry it
// took. Zero apps give an empty games array, which is still well-formed JSON.
std::string ListText(int apps, const std::string& status = "on") {
  std::string games;
  for (int i = 0; i < apps; ++i) {
    if (i) games += ",";
    games += R"({"icon":"l)" + std::to_string(i) + R"(.png","link":"market://details?id=l)" + std::to_string(i) + "\"}";
  }
  return R"({"status":")" + status + R"(","baseUrl":"https://cdn.example/","games":[)" + games + "]}";
}

class LoadingCPTest : public PageFixture {
 protected:
  // The view with three tiles (each a button with an image) and three dots; not started yet.
  LoadingCP* View() {
    engine::GameObject* go = UI("LoadingCP", canvas->transform());
    auto* view = go->AddComponent<LoadingCP>();
    templatePicture = engine::Sprite::CreatePlaceholder("template", {8, 8});
    for (int i = 0; i < 3; ++i) {
      auto* button = ButtonObj("item" + std::to_string(i), go->transform(), {-300.0f + 300 * i, 0});
      auto* tile = button->gameObject()->AddComponent<LoadingCpItemView>();
      tile->btn = button;
      tile->icon = button->gameObject()->GetComponent<engine::UI::Image>();
      // The three tiles share one picture, so a tile that still shows it has received no icon.
      tile->icon->SetSprite(templatePicture);
      view->items.push_back(tile);
      view->dots.push_back(Add<engine::UI::Image>("dot" + std::to_string(i), go->transform()));
    }
    return view;
  }
  static LoadingCpItemView* Tile(LoadingCP* view, int i) { return view->items[static_cast<size_t>(i)].get(); }
  static float Alpha(LoadingCP* view, int i) { return view->dots[static_cast<size_t>(i)]->color().a; }

  std::shared_ptr<engine::Sprite> templatePicture;
};

TEST_F(LoadingCPTest, AViewStartedAfterTheListFillsItsTilesInItsFirstFrame) {
  for (int i = 0; i < 3; ++i) Cached(kBase + "l" + std::to_string(i) + ".png");
  // Four apps meet three tiles, so the last entry has no place to go. Parse accepts a status of
  // "off" here, unlike the start page's configuration, which returns false for it.
  ASSERT_TRUE(LoadingCpManager::Instance()->Parse(ListText(4, "off"))) << "an answer that is off shows as any other";
  // The icons are in place before the view exists, so its tiles have to pick up finished sprites
  // without waiting for an event.
  Run(3);  // icons arrive through the manager's queue
  auto* view = View();
  Run(1);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto* tile = Tile(view, i);
    EXPECT_EQ(LoadingCpManager::Instance()->list[static_cast<size_t>(i)], tile->dataSource);
    EXPECT_EQ("market://details?id=l" + std::to_string(i), tile->link);
    EXPECT_EQ(manager->AppendIcon(kBase + "l" + std::to_string(i) + ".png")->sprite, tile->icon->sprite());
  }
  Click(Tile(view, 1)->btn.get());
  EXPECT_EQ(std::vector<std::string>{"market://details?id=l1"}, stores);
}

TEST_F(LoadingCPTest, FewerAppsThanTilesLeaveTheRestAsTheTemplateHasThem) {
  Pending(kBase + "l0.png");
  auto* view = View();
  Run(1);
  EXPECT_EQ(nullptr, Tile(view, 0)->dataSource) << "waiting for the list";
  // The waiting view fills its tiles within this call; no frame runs before the checks below.
  ASSERT_TRUE(LoadingCpManager::Instance()->Parse(ListText(1)));
  EXPECT_NE(nullptr, Tile(view, 0)->dataSource);
  EXPECT_EQ(nullptr, Tile(view, 1)->dataSource);
  EXPECT_EQ(nullptr, Tile(view, 2)->dataSource);
  EXPECT_EQ(templatePicture, Tile(view, 2)->icon->sprite());
  // These frames let the queue ask the cache for the icon. Arrive calls the listeners registered
  // by then, so the sprite can reach the tile within that call.
  Run(2);
  EXPECT_EQ(templatePicture, Tile(view, 0)->icon->sprite()) << "its icon has not come yet";
  // A tap works as soon as a tile has its data, even while its icon is still loading.
  Click(Tile(view, 0)->btn.get());
  Click(Tile(view, 2)->btn.get());
  EXPECT_EQ(std::vector<std::string>{"market://details?id=l0"}, stores) << "an empty tile opens nothing";
  Arrive(kBase + "l0.png");
  EXPECT_NE(templatePicture, Tile(view, 0)->icon->sprite());
  EXPECT_EQ(Tile(view, 0)->dataSource->icon, Tile(view, 0)->icon->sprite());
  EXPECT_EQ(0u, Tile(view, 0)->dataSource->OnIconReady.Count());

  // A later list (here an empty one) does not reach a view that has filled its tiles.
  LoadingCpManager::Instance()->Parse(ListText(0));
  Run(1);
  EXPECT_NE(nullptr, Tile(view, 0)->dataSource);
}

TEST_F(LoadingCPTest, AnIconSharedWithTheStartPageIsFetchedOnce) {
  Pending(kBase + "l0.png");
  ASSERT_TRUE(LoadingCpManager::Instance()->Parse(ListText(1)));
  auto* view = View();
  engine::GameObject* row = UI("row", canvas->transform());
  auto* tpl = ButtonObj("tpl", row->transform())->gameObject()->AddComponent<CPNS::CPItem>();
  tpl->icon = tpl->GetComponent<engine::UI::Image>();
  tpl->gameObject()->SetActive(false);
  auto* tile = engine::Object::Instantiate(tpl, row->transform());
  // The last argument marks a start-page tile, which asks for its icon at once instead of waiting
  // to be near the screen.
  tile->SetInfo("market://details?id=l0", kBase + "l0.png", true);
  Run(2);
  // Both views must hold the same icon item, not two equal ones, so that a single arrival serves
  // both.
  EXPECT_EQ(tile->iconItem, LoadingCpManager::Instance()->list[0]->iconItem);
  EXPECT_EQ(1u, manager->icons.count(kBase + "l0.png"));
  Arrive(kBase + "l0.png");
  ASSERT_NE(nullptr, tile->icon->sprite());
  EXPECT_EQ(tile->icon->sprite(), Tile(view, 0)->icon->sprite());
}

TEST_F(LoadingCPTest, SettingNewDataLetsGoOfTheOldItem) {
  Pending(kBase + "l0.png");
  Pending(kBase + "l1.png");
  ASSERT_TRUE(LoadingCpManager::Instance()->Parse(ListText(2)));
  auto* view = View();
  Run(2);
  auto first = LoadingCpManager::Instance()->list[0];
  auto second = LoadingCpManager::Instance()->list[1];
  // Tile 0 now shares the second entry with tile 1. It has to drop its handler on the first entry,
  // or the late l0 icon would replace the picture of the new data.
  Tile(view, 0)->SetData(second);
  EXPECT_EQ(0u, first->OnIconReady.Count());
  Arrive(kBase + "l0.png");
  EXPECT_EQ(templatePicture, Tile(view, 0)->icon->sprite()) << "the old item's icon no longer lands here";
  Arrive(kBase + "l1.png");
  EXPECT_EQ(second->icon, Tile(view, 0)->icon->sprite());
}

// Each of the three dots fades in over half a second with alpha = 2 x its own elapsed time, so a
// cycle takes 1.5 s or 90 frames. At 0.75 s the second dot has had 0.25 s and stands at 0.5.
TEST_F(LoadingCPTest, DotsLightUpOneAfterTheOtherAndStartOver) {
  auto* view = View();
  Run(1);
  // The first frame's own Update already counted one step; alpha follows 2 x elapsed.
  const float step = 1.0f / 60.0f;
  for (int i = 0; i < 3; ++i) EXPECT_LE(Alpha(view, i), 2 * step + 1e-4f);
  Run(14);  // 0.25 s
  EXPECT_NEAR(0.5f, Alpha(view, 0), 0.01f);
  EXPECT_FLOAT_EQ(0.0f, Alpha(view, 1));
  Run(30);  // 0.75 s: the second dot is half lit, the first stays lit
  EXPECT_EQ(1, view->dotInx);
  EXPECT_NEAR(0.5f, Alpha(view, 1), 0.02f);
  EXPECT_NEAR(1.0f, Alpha(view, 0), 0.04f);
  Run(45);  // 1.5 s: a full cycle
  EXPECT_EQ(0, view->dotInx);
  // One frame changes alpha by 2/60, about 0.033. The wider tolerances from here on leave room for
  // roughly one frame of drift after the wrap.
  for (int i = 0; i < 3; ++i) EXPECT_LE(Alpha(view, i), 2 * step + 1e-3f) << i;
  Run(15);
  EXPECT_NEAR(0.5f, Alpha(view, 0), 0.04f) << "and the first starts over";
}

TEST_F(LoadingCPTest, AViewDestroyedBeforeTheListLeavesNoHandler) {
  auto* view = View();
  Run(1);
  EXPECT_EQ(1u, LoadingCpManager::Instance()->OnReady.Count());
  engine::Object::Destroy(view->gameObject());
  Run(1);
  EXPECT_EQ(0u, LoadingCpManager::Instance()->OnReady.Count());
  EXPECT_TRUE(LoadingCpManager::Instance()->Parse(ListText(2)));
}

}  // namespace
}  // namespace cpviews_test
