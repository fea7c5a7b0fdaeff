// The loading-screen promotion list: its request, its answers and its icons.
#include <gtest/gtest.h>

#include "CPNS/CPManager.h"
#include "CPNS/LoadingCpManager.h"
#include "PromoFixture.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

using CPNS::CPManager;
using DorvoFMK::LocalFileManager;
using DorvoFMK::PromoServer;
using Vessa::CPNS::LoadingCpManager;

namespace promotest {
namespace {

// Checks the promotion list of the loading screen, from its request through parsing to the sprites
// its items receive. LoadingCpManager turns games into items and leaves their icons to CPManager:
// an item holds the iconItem shared by its URL and raises OnIconReady when a frame has brought the
// sprite. The fixture therefore creates a CPManager before a list is parsed. When a list is
// replaced or emptied, the old items have to stop listening, because the shared icon items can
// outlive them.
class LoadingCpManagerTest : public PromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    engine::Application::ResetWorld();
    cp = engine::GameObject::Create("CPManager")->AddComponent<CPManager>();
    LocalFileManager::Instance()->DoInit();
  }
  void TearDown() override {
    engine::Http::Shutdown();
    engine::Application::ResetWorld();
    PromoTest::TearDown();
  }
  static void Frame() { engine::FrameLoop::RunFrame(); }
  CPManager* cp = nullptr;
};

// The status is off on purpose: unlike the configuration of CPManager, this list is used whatever
// it says. The second link has a data: scheme and has to be blanked without losing its item.
const char* kList = R"j({"status":"off","baseUrl":"https://cdn.example/",
  "games":[{"icon":"a.png","link":"market://details?id=a"},{"icon":"b.png","link":"data:text/html,x"}]})j";

TEST_F(LoadingCpManagerTest, TheListRequestCarriesItsKeysAndAnOffAnswerIsShownLikeAnyOther) {
  HeldServer web;
  std::mutex mutex;
  std::string asked;
  web.server.Route("/loadingcp/config", [&](const std::string& path) {
    std::lock_guard lock(mutex);
    asked = path;
    return LoopbackServer::Ok(kList, "application/json");
  });
  ASSERT_TRUE(PromoServer::SetAddress(web.Url("")));
  // The fixture does not make this manager; the first Instance call creates it together with its
  // game object, and the second has to return the same one.
  auto* manager = LoadingCpManager::Instance();
  ASSERT_EQ(manager, LoadingCpManager::Instance());
  EXPECT_EQ("LoadingCPManager", manager->gameObject()->name());
  int readies = 0;
  manager->OnReady.Add([&] { ++readies; });
  manager->DoInit();
  ASSERT_TRUE(DrainUntil([&] { return manager->Ready(); }, Frame));

  {
    std::lock_guard lock(mutex);
    auto query = Query(asked);
    ASSERT_EQ(3u, query.size()) << asked;
    EXPECT_EQ("id", query[0].first);
    EXPECT_EQ("p", query[1].first);
    EXPECT_EQ("android", query[1].second);
    EXPECT_EQ("_cache", query[2].first);
  }
  EXPECT_EQ(1, readies);
  ASSERT_EQ(2u, manager->list.size());
  EXPECT_EQ("market://details?id=a", manager->list[0]->link);
  EXPECT_EQ("", manager->list[1]->link) << "a link of another scheme is blanked";
  ASSERT_TRUE(manager->list[0]->iconItem);
  EXPECT_EQ("https://cdn.example/a.png", manager->list[0]->iconItem->id);
  EXPECT_EQ(cp->AppendIcon("https://cdn.example/a.png"), manager->list[0]->iconItem)
      << "the same icon URL shares one item with the start page";
}

TEST_F(LoadingCpManagerTest, IconsArriveThroughTheSharedQueue) {
  const std::string url = "https://cdn.example/a.png";
  // Marked READY by hand, so a single frame is enough to deliver the sprite and no network is
  // needed.
  auto entry = LocalFileManager::Instance()->Get(url);
  entry->state = LocalFileManager::IconState::READY;
  entry->iconSpr = engine::Sprite::CreatePlaceholder("a", {4, 4});

  auto* manager = LoadingCpManager::Instance();
  ASSERT_TRUE(manager->Parse(kList));
  auto item = manager->list[0];
  std::vector<std::shared_ptr<engine::Sprite>> seen;
  // Parse only queues the icon, so a listener added after it but before the next frame still hears
  // the sprite. Item and sender are compared to show that the event names its own item.
  item->OnIconReady.Add([&](Vessa::CPNS::LoadingCPDataItem* sender, std::shared_ptr<engine::Sprite> s) {
    EXPECT_EQ(item.get(), sender);
    seen.push_back(std::move(s));
  });
  Frame();
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ(entry->iconSpr, seen[0]);
  EXPECT_EQ(entry->iconSpr, item->icon);
  EXPECT_FALSE(item->iconItem) << "dropped once the sprite arrived";

  // A later list drops the old items; their icon items must not call into them any more.
  auto pending = manager->list[1]->iconItem;
  ASSERT_TRUE(pending);
  ASSERT_TRUE(manager->Parse(R"j({"games":[]})j"));
  EXPECT_TRUE(manager->list.empty());
  EXPECT_EQ(0u, pending->OnLoaded.Count());
}

TEST_F(LoadingCpManagerTest, EmptyAndUnreadableAnswersEmptyTheList) {
  auto* manager = LoadingCpManager::Instance();
  // The list is filled again in every round, so that each bad answer has something to empty. This
  // differs from the configuration of CPManager, where an unreadable answer leaves the kept record
  // alone.
  for (const char* bad : {"", "not json", "[]", R"j({"games":3})j"}) {
    ASSERT_TRUE(manager->Parse(kList));
    auto pending = manager->list[1]->iconItem;
    EXPECT_FALSE(manager->Parse(bad)) << bad;
    EXPECT_TRUE(manager->list.empty()) << bad;
    EXPECT_TRUE(manager->Ready()) << "the flag stays as it was";
    if (pending) EXPECT_EQ(0u, pending->OnLoaded.Count()) << "the dropped items stop listening";
  }
  int readies = 0;
  manager->OnReady.Add([&] { ++readies; });
  manager->Parse("");
  EXPECT_EQ(0, readies) << "nothing is raised";

  ASSERT_TRUE(manager->Parse(kList));

  HeldServer web;
  // This body would parse to an empty list, so the two items that remain show that it was not
  // read. The status has to be looked at before Parse, since Parse would already have emptied the
  // list.
  web.Answer("/loadingcp/config", LoopbackServer::Status(500, "Oops", R"j({"games":[]})j"));
  ASSERT_TRUE(PromoServer::SetAddress(web.Url("")));
  manager->DoInit();
  ASSERT_TRUE(DrainUntil([&] { return CountErrors("500") == 1; }, Frame));
  EXPECT_EQ(2u, manager->list.size()) << "an error page is never read as a list";
}

}  // namespace
}  // namespace promotest
