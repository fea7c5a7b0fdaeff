#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "Scripts/Component/Character/Querier.h"
#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/SaveManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"

using Rindle::Manager::AssetBundleAsyncManager;
using Rindle::Manager::DownLoadManager;
using Rindle::Manager::GameManager;
using Step = Rindle::Manager::GameManager::CreationStep;

namespace {

class GameManagerTest : public hub_test::HubFixture {
 protected:
  // The creators and ShowAlert are static and may hold lambdas that capture a test's locals by
  // reference. They have to be cleared here, or a later test could call into variables that no
  // longer exist.
  void TearDown() override {
    GameManager::ResetCreators();
    GameManager::ShowAlert = nullptr;
    HubFixture::TearDown();
  }
  // The paths of the requests waiting in the asset queue, in request order.
  static std::vector<std::string> Queued() {
    std::vector<std::string> out;
    for (auto& l : AssetBundleAsyncManager::Instance()->loaders) out.push_back(l->targetPath);
    return out;
  }
};

// Runs first in this file: it is the one test that goes through the process-wide hub.
TEST_F(GameManagerTest, CreatesTheManagersInOrderAsTheQueuedRequestsShow) {
  std::vector<int> steps;
  bool adsSawThisHub = false;
  // Stand-ins for the managers other modules bring: each records its turn and, like the real
  // ones, queues its templates.
  auto standIn = [&](Step step, const char* path) {
    // The step and path are captured by value because they are parameters that end with this call,
    // while the creator runs later, when the hub is made. The steps vector lives until the end of
    // the test, so a reference to it is enough. A null path means that the step queues nothing.
    GameManager::SetCreator(step, [&steps, step, path](GameManager&) {
      steps.push_back(static_cast<int>(step));
      if (path) DownLoadManager::Instance()->LoadAsync<engine::GameObject>(path, nullptr);
    });
  };
  standIn(Step::SceneModel, "Prefabs/Character/standin");
  standIn(Step::Touch, nullptr);
  standIn(Step::Event, nullptr);
  standIn(Step::Loading, nullptr);
  GameManager::SetCreator(Step::Ads, [&](GameManager& hub) {
    steps.push_back(static_cast<int>(Step::Ads));
    // The ads manager reads the hub inside its own set-up, while the hub's Init runs.
    adsSawThisHub = GameManager::Instance() == &hub && !GameManager::Instance()->IsTest();
  });
  standIn(Step::AccessoryData, nullptr);
  standIn(Step::ComponentFactory, "Prefabs/Clone/standin");
  standIn(Step::PlantStageFactory, "Prefabs/Plant/standin");
  standIn(Step::Querier, nullptr);

  GameManager* hub = GameManager::Instance();
  EXPECT_EQ(GameManager::Instance(), hub);  // touching it again makes nothing
  EXPECT_EQ(steps, (std::vector<int>{2, 3, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_TRUE(adsSawThisHub);
  ASSERT_TRUE(hub->Save());
  ASSERT_TRUE(hub->Sound());
  ASSERT_TRUE(hub->Effect());
  EXPECT_EQ(hub->Config().tag, "release");
  EXPECT_TRUE(hub->apps.empty());

  // Character templates, then the sound clips, then the effect, clone and plant templates.
  std::vector<std::string> queued = Queued();
  // Searching with rfind from position 0 can match only at the start, which makes it a prefix
  // test. The result 9 marks an unexpected path and would spoil the comparison of the runs below.
  auto kind = [](const std::string& p) {
    if (p.rfind("Prefabs/Character/", 0) == 0) return 0;
    if (p.rfind("Audio/", 0) == 0) return 1;
    if (p.rfind("Prefabs/Effects/", 0) == 0) return 2;
    if (p.rfind("Prefabs/Clone/", 0) == 0) return 3;
    if (p.rfind("Prefabs/Plant/", 0) == 0) return 4;
    return 9;
  };
  std::vector<int> runs;
  // Neighbours of the same kind collapse into one entry, so kinds 0, 1, 1, 2, 2, 3, 4 become 0, 1,
  // 2, 3, 4. A request queued out of its group would show up as an extra entry.
  for (auto& p : queued)
    if (runs.empty() || runs.back() != kind(p)) runs.push_back(kind(p));
  EXPECT_EQ(runs, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(std::count_if(queued.begin(), queued.end(), [&](auto& p) { return kind(p) == 2; }), 22);
  EXPECT_EQ(queued.size(), 1u + hub->Sound()->allInfos.size() + 22u + 2u);

  // The shipped sounds and templates all arrive.
  Run(static_cast<int>(queued.size()) + 5);
  EXPECT_TRUE(AssetBundleAsyncManager::Instance()->loaders.empty());
  for (const auto& info : hub->Sound()->allInfos) {
    auto clip = hub->Sound()->allClips.find(info);
    // The entry must exist before its clip is looked at, because a sound that never arrived could
    // be either absent from the map or present with a null clip.
    ASSERT_NE(clip, hub->Sound()->allClips.end()) << info.name;
    EXPECT_TRUE(clip->second) << info.name;
  }
  EXPECT_TRUE(hub->Sound()->PlayBGM("0操场背景"));
  EXPECT_TRUE(hub->Effect()->ShowEffect("小星星", engine::Vector3{}));
}

TEST_F(GameManagerTest, TheHubReadsAndHoldsThePoseTableTheHandsUse) {
  GameManager* hub = GameManager::Instance();
  ASSERT_TRUE(hub->Querier());
  // The hub must hold the same object that Querier::Instance() returns, so that both routes lead
  // to one pose table.
  EXPECT_EQ(hub->Querier(), Rindle::Other::Querier::Instance());
  // The table is optional, and the assertion keeps the next line from reading it when it was not
  // loaded. An empty table is checked separately.
  ASSERT_TRUE(hub->Querier()->toHandInfos.has_value()) << "read at start-up from the shipped table";
  EXPECT_FALSE(hub->Querier()->toHandInfos->empty());
}

TEST_F(GameManagerTest, UserRecordAcrossTwoRunsOverOneStore) {
  // Clearing the store makes this a true first run, whatever earlier tests have left in it.
  engine::PlayerPrefs::DeleteAll();
  // First run: no record yet.
  auto first = std::make_unique<GameManager>();
  first->Init();
  const auto user = first->Save()->UserInfo();  // a copy: the save store goes with its world
  EXPECT_EQ(user.playCount, 1);
  EXPECT_EQ(user.UserId, engine::Platform::deviceUniqueIdentifier());
  ASSERT_TRUE(user.curLogin && user.lastLogin);
  // With no earlier login to report, both times are the same on a first run.
  EXPECT_EQ(*user.curLogin, *user.lastLogin);
  EXPECT_GE(user.curLogin->year, 2024);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("UserInfo"));  // the game writes nothing
  // Start-up only reads the record, so this explicit save is what gives the second run something
  // to find.
  first->Save()->SaveUserInfo();
  const std::string stored = engine::PlayerPrefs::GetString("UserInfo");
  first.reset();

  // Second run over the same store.
  Reset();
  engine::Application::SetPlaying(true);
  auto second = std::make_unique<GameManager>();
  second->Init();
  auto& again = second->Save()->UserInfo();
  // The stored count of 1 is raised to 2 in memory only. The stored text stays as it was, so a
  // third run without a save would also arrive at 2.
  EXPECT_EQ(again.playCount, 2);
  EXPECT_EQ(again.UserId, user.UserId);
  EXPECT_EQ(again.curLogin, user.curLogin);
  EXPECT_EQ(engine::PlayerPrefs::GetString("UserInfo"), stored);
}

TEST_F(GameManagerTest, DamagedStoredRecordsAreLoggedAndReadSafely) {
  struct Case {
    const char* stored;
    const char* userId;
    int playCount;
    bool fresh;  // a new record for this run
  };
  // The expected count includes this run. Text that is not an object gives a new record with count
  // 1, while "many" and 4.5 are not whole numbers, read as 0 and also become 1. A stored 9 becomes
  // 10, but 2147483647 stays, because one more would overflow an int.
  const Case cases[] = {
      {"{not json", "", 1, true},
      {"[1, 2]", "", 1, true},
      {R"({"UserId": 5, "playCount": "many", "curLogin": {"year": "x", "month": 3}, "lastLogin": 7})", "", 1, false},
      {R"({"UserId": "u1", "playCount": 4.5})", "u1", 1, false},
      {R"({"UserId": "u2", "playCount": 9, "extra": true})", "u2", 10, false},
      {R"({"UserId": "u3", "playCount": 2147483647})", "u3", 2147483647, false},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh save manager that reads the new text, and an empty log, so that a
    // message from an earlier case cannot satisfy the check below.
    Reset();
    log.Clear();
    engine::PlayerPrefs::SetString("UserInfo", c.stored);
    auto* save = Rindle::Manager::SaveManager::Instance();
    auto& u = save->UserInfo();
    EXPECT_EQ(u.playCount, c.playCount) << c.stored;
    if (c.fresh) {
      EXPECT_EQ(u.UserId, engine::Platform::deviceUniqueIdentifier()) << c.stored;
      EXPECT_TRUE(u.curLogin.has_value()) << c.stored;
      EXPECT_TRUE(Logged("UserInfo is not a JSON object")) << c.stored;
    } else {
      EXPECT_EQ(u.UserId, c.userId) << c.stored;
    }
    // Damaged text is left in the store as it was found, since reading does not write a repaired
    // record back.
    EXPECT_EQ(engine::PlayerPrefs::GetString("UserInfo"), c.stored);
  }
  // The third case: the bad fields read as defaults, the good one kept.
  Reset();
  engine::PlayerPrefs::SetString("UserInfo", cases[2].stored);
  auto& u = Rindle::Manager::SaveManager::Instance()->UserInfo();
  ASSERT_TRUE(u.curLogin.has_value());
  // Fields are judged one by one: the year "x" falls back to 0 while the month 3 beside it is
  // kept. The lastLogin of 7 is no object at all, so it stays empty.
  EXPECT_EQ(u.curLogin->year, 0);
  EXPECT_EQ(u.curLogin->month, 3);
  EXPECT_FALSE(u.lastLogin.has_value());
}

// The count is kept outside the view, so it can still be read after the view is gone. It counts
// calls to OnDestroy, not runs of the destructor.
struct CountingView : Rindle::BaseScript {
  int* destroyed;
  explicit CountingView(int* d) : destroyed(d) {}
  void OnDestroy() override { ++*destroyed; }
};

TEST_F(GameManagerTest, SettingTheViewStackDisposesTheOldOneOnce) {
  GameManager hub;
  int a = 0, b = 0;
  hub.SetUIContrl(std::make_shared<CountingView>(&a));
  EXPECT_EQ(a, 0);
  hub.SetUIContrl(std::make_shared<CountingView>(&b));
  EXPECT_EQ(a, 1);
  hub.SetUIContrl(nullptr);
  EXPECT_EQ(b, 1);
  // Nothing is held any more, so a second null must not dispose the last view again, and the sum
  // stays at 2.
  hub.SetUIContrl(nullptr);
  EXPECT_EQ(a + b, 2);
}

TEST_F(GameManagerTest, ExitDialogQuitsOnlyOnTheFourthButton) {
  std::vector<std::string> shown;
  std::function<void(int)> answer;
  // The replacement dialog keeps the texts and the answer callback, so that the test can press the
  // buttons itself.
  GameManager::ShowAlert = [&](const std::vector<std::string>& texts, std::function<void(int)> a) {
    shown = texts;
    answer = std::move(a);
  };
  int quits = 0;
  engine::Platform::SetQuitHandler([&] { ++quits; });
  GameManager hub;

  engine::Platform::SetSystemLanguage(engine::SystemLanguage::English);
  // The language check is reset after each change of the system language, so that the next dialog
  // chooses its texts afresh.
  ToolsByTovik::MyTools::ResetIsChinese();
  hub.ExitGame();
  EXPECT_EQ(shown, (std::vector<std::string>{"Exit", "Exit the game?", "No", "Yes"}));
  answer(1);
  answer(0);
  EXPECT_EQ(quits, 0);
  // Of the three answers tried, only -2 quits. The answers 1 and 0 have left the counter at 0.
  answer(-2);
  EXPECT_EQ(quits, 1);

  engine::Platform::SetSystemLanguage(engine::SystemLanguage::ChineseSimplified);
  ToolsByTovik::MyTools::ResetIsChinese();
  hub.ExitGame();
  EXPECT_EQ(shown, (std::vector<std::string>{"退出", "是否推出游戏？", "否", "是"}));

  // The handler refers to the local counter and must be removed before that goes out of scope. The
  // language override is cleared as well, so that it does not carry over into later tests.
  engine::Platform::SetQuitHandler(nullptr);
  engine::Platform::ClearSystemLanguage();
  ToolsByTovik::MyTools::ResetIsChinese();
}

TEST_F(GameManagerTest, RatingLinksFollowTheAnswer) {
  std::vector<std::string> opened;
  engine::Platform::SetOpenURLHandler([&](const std::string& url) { opened.push_back(url); });
  GameManager hub;
  Rindle::Data::GameConfig config;
  // The id 123 should appear as "id123" in the link opened for answer 1.
  config.platformId = 123;
  hub.SetConfig(config);
  hub.SeekPraise(-2);
  hub.SeekPraise(1);
  hub.SeekPraise(0);
  // Each answer reaches the handler once, so the entries line up with the answers -2, 1 and 0. The
  // assertion also guards the indexing below.
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], "market://details?id=" + engine::Platform::identifier() + "&showAllReviews=true");
  EXPECT_NE(opened[1].find("id123"), std::string::npos);
  EXPECT_EQ(opened[2], "");
  // The handler writes into the local vector, so it must not outlive this test.
  engine::Platform::SetOpenURLHandler(nullptr);
}

}  // namespace
