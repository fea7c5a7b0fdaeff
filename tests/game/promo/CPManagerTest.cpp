// The cross-promotion configuration and the icon queue of CPManager, run in the frame loop.
#include <gtest/gtest.h>

#include <optional>

#include "CPNS/CPManager.h"
#include "PromoFixture.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

using CPNS::Config;
using CPNS::CPManager;
using CPNS::CPNSData;
using DorvoFMK::LocalFileManager;
using DorvoFMK::PromoServer;

namespace promotest {
namespace {

// Drives a CPManager through real frames and checks how a promotion configuration becomes a kept
// record, two lists and a queue of icons. A test starts with an emptied world, one manager and an
// initialised LocalFileManager. Parse on the static CPNSData::config fills the manager's
// iconQueue, and each frame moves waiting items into workingPool and lets finished ones go. The
// configuration and its events are static, so tests read them directly and not through the
// manager. Network tests set the server address before DoInit and then run frames until the
// loopback answer has been handled.
class CPManagerTest : public PromoTest {
 protected:
  // The base fixture goes first, and the manager is created only after the world reset, so the
  // pointer kept here belongs to the new world. No frame has run when a test body begins, so
  // whatever the manager does in its first frame is still ahead.
  void SetUp() override {
    PromoTest::SetUp();
    engine::Application::ResetWorld();
    manager = engine::GameObject::Create("CPManager")->AddComponent<CPManager>();
    LocalFileManager::Instance()->DoInit();
  }
  // HTTP is shut down while the manager still exists, then the world goes, and the base fixture
  // comes last because it was set up first.
  void TearDown() override {
    engine::Http::Shutdown();
    engine::Application::ResetWorld();
    PromoTest::TearDown();
  }
  static void Frame() { engine::FrameLoop::RunFrame(); }
  // Hands Frame to DrainUntil as the step to take while waiting, so the manager's per-frame work
  // goes on between two checks of the condition. Callers wrap it in ASSERT_TRUE, so a wait that
  // fails ends the test instead of letting later checks run on a half-finished state.
  static bool FramesUntil(const std::function<bool()>& done) { return DrainUntil(done, Frame); }

  // Copies the ids in queue order, so one comparison covers both content and order. Items already
  // moved to workingPool are missing from it, so it has to be read before a frame runs.
  std::vector<std::string> Queued() const {
    std::vector<std::string> out;
    for (const auto& item : manager->iconQueue) out.push_back(item->id);
    return out;
  }
  // An icon the disk cache already holds.
  static void Cached(const std::string& url) {
    // Get hands back the shared cache entry, so what is changed here is what the manager finds
    // later. State and sprite are set together because a READY entry is expected to hold a sprite.
    auto entry = LocalFileManager::Instance()->Get(url);
    entry->state = LocalFileManager::IconState::READY;
    entry->iconSpr = engine::Sprite::CreatePlaceholder(url, {8, 8});
  }

  // Plain pointer to a component of the test's world; it must not be used once its game object is
  // destroyed or the world is reset.
  CPManager* manager = nullptr;
};

// The closing brace is added last, so extra can append members and has to begin with a comma.
// Tests override a value by repeating its key: with ,"status":"off" the object holds status twice,
// and they count on the later one. The positions differ from the order of the games on purpose:
// reclist [2,0] picks g2 and then g0, and list [1,1,2] names g1 twice.
std::string ConfigText(const std::string& extra = "") {
  return R"j({"status":"on","parentBtn":"p","baseUrl":"https://cdn.example/","hoticon":"hot.png",
    "rec":{"icon":"rec.png","link":"market://details?id=rec"},
    "newGame":{"icon":"new.png","link":"https://store.example/new"},
    "feature":{"icon":"feat.png","link":"javascript:evil()"},
    "games":[{"icon":"g0.png","link":"market://details?id=g0"},{"icon":"g1.png","link":"market://details?id=g1"},
             {"icon":"g2.png","link":"market://details?id=g2"}],
    "reclist":[2,0],"list":[1,1,2])j" +
         extra + "}";
}

TEST_F(CPManagerTest, TheConfigurationRequestCarriesIdPlatformAndRandom) {
  HeldServer web;
  std::mutex mutex;
  std::vector<std::string> asked;
  // The handler can run while the test thread is busy elsewhere, so both sides take the mutex
  // before they touch asked.
  web.server.Route("/cpv2/config", [&](const std::string& path) {
    std::lock_guard lock(mutex);
    asked.push_back(path);
    return LoopbackServer::Ok(ConfigText(), "application/json");
  });
  // The route is there but no address is set. A frame is run before counting, so that a request
  // merely put off until the next frame would show as well.
  manager->DoInit();
  Frame();
  EXPECT_EQ(0, web.server.requests()) << "no server address, no request";

  ASSERT_TRUE(PromoServer::SetAddress(web.Url("")));
  int readies = 0;
  CPNSData::config.OnReady.Add([&] { ++readies; });
  manager->DoInit();
  // The first answer must be in before the platform changes, so that the two requests can be told
  // apart: the first has to say android and the second ios.
  ASSERT_TRUE(FramesUntil([&] { return readies == 1; }));
  engine::Platform::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
  manager->DoInit();
  ASSERT_TRUE(FramesUntil([&] { return readies == 2; }));

  std::lock_guard lock(mutex);
  ASSERT_EQ(2u, asked.size());
  // Pairs are checked by position, so the order of the keys counts as well as their values. The
  // value of r is random, so only its range from 0 to 1 can be tested.
  for (size_t i = 0; i < asked.size(); ++i) {
    auto query = Query(asked[i]);
    ASSERT_EQ(3u, query.size()) << asked[i];
    EXPECT_EQ("id", query[0].first);
    EXPECT_EQ(engine::Platform::identifier(), query[0].second);
    EXPECT_EQ("p", query[1].first);
    EXPECT_EQ(i == 0 ? "android" : "ios", query[1].second);
    EXPECT_EQ("r", query[2].first);
    const float r = std::stof(query[2].second);
    EXPECT_TRUE(r >= 0.0f && r <= 1.0f);
  }
}

TEST_F(CPManagerTest, AnErrorPageIsNeverReadAsAConfiguration) {
  HeldServer web;
  // The 503 carries a body that would parse on its own, so only the status can be the reason for
  // refusing it.
  web.Answer("/cpv2/config", LoopbackServer::Status(503, "Busy", ConfigText()));
  ASSERT_TRUE(PromoServer::SetAddress(web.Url("")));
  manager->DoInit();
  // Waiting for the logged error shows that the answer has been dealt with. Looking at IsReady
  // straight after DoInit would pass even if the page were read later.
  ASSERT_TRUE(FramesUntil([&] { return CountErrors("503") == 1; }));
  EXPECT_FALSE(CPNSData::config.IsReady());
  EXPECT_TRUE(manager->icons.empty());
}

TEST_F(CPManagerTest, ParsingPrefixesIconsQueuesTheStartPageIconsAndBuildsTheLists) {
  // Parse is called directly and no frame follows, so the queue still holds everything it was
  // given.
  ASSERT_TRUE(CPNSData::config.Parse(ConfigText()));
  const auto& c = CPNSData::config.config;
  // The order is rec first, then hoticon. The icons of newGame and feature get the base address
  // too but are not queued.
  EXPECT_EQ((std::vector<std::string>{"https://cdn.example/rec.png", "https://cdn.example/hot.png"}), Queued());
  EXPECT_EQ("https://cdn.example/new.png", c.newGame.icon);
  EXPECT_EQ("https://cdn.example/feat.png", c.feature.icon);
  EXPECT_EQ("", c.feature.link) << "a link of another scheme is blanked";
  EXPECT_EQ("https://store.example/new", c.newGame.link);
  // The entries of reclist are positions in games and keep their order: [2,0] gives g2 and then
  // g0.
  ASSERT_EQ(2u, c.startPageList.size());
  EXPECT_EQ("https://cdn.example/g2.png", c.startPageList[0].icon);
  EXPECT_EQ("https://cdn.example/g0.png", c.startPageList[1].icon);
  // A repeated position is kept and not merged: [1,1,2] gives three entries, and index 1 is the
  // second g1.
  ASSERT_EQ(3u, c.detailList.size());
  EXPECT_EQ("market://details?id=g1", c.detailList[1].link);

  // Reset clears the static record, but the queue and the known icons belong to the manager. They
  // are emptied as well, since an icon that is still known would not be queued a second time.
  CPNSData::Reset();
  manager->iconQueue.clear();
  manager->icons.clear();
  ASSERT_TRUE(CPNSData::config.Parse(ConfigText(R"j(,"hoticon":"")j")));
  EXPECT_EQ(std::vector<std::string>{"https://cdn.example/rec.png"}, Queued()) << "no hot icon, only rec";
  EXPECT_EQ("", CPNSData::config.config.hoticon);
}

// An answer replaces the kept configuration only when it is usable as a whole.
TEST_F(CPManagerTest, OnlyUsableAnswersReplaceTheConfiguration) {
  int readies = 0;
  CPNSData::config.OnReady.Add([&] { ++readies; });
  // False does not have to mean unreadable text: a well-formed answer whose status is off gives
  // false too, although its record is stored.
  EXPECT_FALSE(CPNSData::config.Parse(ConfigText(R"j(,"status":"off")j")));
  EXPECT_FALSE(CPNSData::config.IsReady()) << "a first answer that is off makes nothing ready";
  EXPECT_EQ("off", CPNSData::config.config.status) << "but it is kept";
  EXPECT_TRUE(manager->icons.empty());

  ASSERT_TRUE(CPNSData::config.Parse(ConfigText()));
  ASSERT_EQ(1, readies);
  // Taken after the good parse as the yardstick for the answers below, which must not add to it.
  const size_t icons = manager->icons.size();

  struct Case {
    const char* name;
    std::string text;
  };
  // Several rows carry another baseUrl, so a record replaced only in part would show in the
  // comparison below. With three games the valid positions are 0 to 2, so 3 is the first one past
  // the end and -1 lies before the start.
  const std::vector<Case> bad = {
      {"empty", ""},
      {"not json", "<html>busy</html>"},
      {"cut short", ConfigText().substr(0, 80)},
      {"start position past the games", ConfigText(R"j(,"baseUrl":"https://other.example/","reclist":[0,3])j")},
      {"negative detail position", ConfigText(R"j(,"baseUrl":"https://other.example/","list":[-1])j")},
      {"positions with no games", R"j({"baseUrl":"https://other.example/","rec":{"icon":"r"},"list":[0]})j"},
      {"positions of the wrong kind", ConfigText(R"j(,"baseUrl":"https://other.example/","reclist":["1"])j")},
      {"games of the wrong kind", ConfigText(R"j(,"baseUrl":"https://other.example/","games":{"a":1})j")},
      {"a list, not an object", "[]"},
  };
  // The rows run one after the other against the same kept record, so damage done by one row also
  // trips those after it.
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(CPNSData::config.Parse(c.text));
    EXPECT_TRUE(CPNSData::config.IsReady());
    EXPECT_EQ("https://cdn.example/", CPNSData::config.config.baseUrl) << "the kept record stays";
    EXPECT_EQ("https://cdn.example/g2.png", CPNSData::config.config.startPageList.at(0).icon);
    EXPECT_EQ(1, readies);
    EXPECT_EQ(icons, manager->icons.size()) << "a refused answer queues no icon";
  }

  // A later switched-off answer replaces the record and leaves the flag set, raising nothing.
  EXPECT_FALSE(CPNSData::config.Parse(ConfigText(R"j(,"status":"off","baseUrl":"https://other.example/")j")));
  // IsReady alone therefore does not tell whether the promotion is on: here it is true while
  // status reads off.
  EXPECT_TRUE(CPNSData::config.IsReady());
  EXPECT_EQ("off", CPNSData::config.config.status);
  EXPECT_EQ("https://other.example/", CPNSData::config.config.baseUrl);
  EXPECT_EQ(1, readies);
  EXPECT_EQ(icons, manager->icons.size()) << "a switched-off answer queues no icon";

  // A usable answer is taken again after the one that was off and raises OnReady a second time.
  // The lists are built anew from it: reclist [1] gives g1.png under the new base address.
  ASSERT_TRUE(CPNSData::config.Parse(ConfigText(R"j(,"baseUrl":"https://next.example/","reclist":[1])j")));
  EXPECT_EQ(2, readies);
  EXPECT_EQ("https://next.example/g1.png", CPNSData::config.config.startPageList.at(0).icon);
}

TEST_F(CPManagerTest, AtMostThreeIconsAreInProgressAndFreedPlacesRefill) {
  HeldServer web;
  std::vector<Gate*> gates;
  std::vector<std::shared_ptr<CPManager::IconItem>> items;
  for (int i = 0; i < 5; ++i) {
    const std::string path = "/i" + std::to_string(i);
    // Hold keeps the answer back until its gate opens, so the test decides which download finishes
    // and when.
    gates.push_back(&web.Hold(path, PngResponse(2, 2)));
    items.push_back(manager->AppendIcon(web.Url(path)));
  }
  EXPECT_EQ(items[0], manager->AppendIcon(web.Url("/i0"))) << "a second append gives the same item";
  EXPECT_EQ(5u, manager->iconQueue.size());

  Frame();
  // Five items were queued and three places are free, so one frame leaves 5 - 3 = 2 waiting.
  EXPECT_EQ(3u, manager->workingPool.size());
  EXPECT_EQ(2u, manager->iconQueue.size());
  int loaded = 0;
  // The listener is added while the answer is still held, so it cannot miss the event. Opening the
  // second gate first shows that a place is freed by finishing and not by position in the queue.
  items[1]->OnLoaded.Add([&] { ++loaded; });
  gates[1]->Open();
  ASSERT_TRUE(FramesUntil([&] { return items[1]->IsReady(); }));
  EXPECT_EQ(1, loaded);
  EXPECT_TRUE(items[1]->sprite);
  // The step fills places first and then lets ready icons go, so the place is taken again
  // one step after the icon left.
  Frame();
  // Three in progress less the one that left makes two, with two still waiting. The next frame
  // moves one of those over, giving three and one.
  EXPECT_EQ(2u, manager->workingPool.size());
  EXPECT_EQ(2u, manager->iconQueue.size());
  Frame();
  EXPECT_EQ(3u, manager->workingPool.size()) << "the freed place is taken again";
  EXPECT_EQ(1u, manager->iconQueue.size());

  for (Gate* g : gates) g->Open();
  ASSERT_TRUE(FramesUntil([&] { return manager->workingPool.empty() && manager->iconQueue.empty(); }));
  for (const auto& item : items) EXPECT_TRUE(item->IsReady()) << item->id;
  // Six appends led to five requests, because the repeated /i0 shares the first item.
  EXPECT_EQ(5, web.server.requests());
}

TEST_F(CPManagerTest, FailedIconsGiveUpTheirPlace) {
  HeldServer web;
  std::vector<std::shared_ptr<CPManager::IconItem>> failing, fine;
  for (int i = 0; i < 3; ++i) {
    web.Answer("/bad" + std::to_string(i), LoopbackServer::Status(404, "Not Found", "x"));
    failing.push_back(manager->AppendIcon(web.Url("/bad" + std::to_string(i))));
  }
  web.Answer("/good", PngResponse(1, 1));
  fine.push_back(manager->AppendIcon(web.Url("/good")));
  // The good icon waits in the manager's queue behind three failing ones: it can only start
  // once a failed icon has left the pool.
  ASSERT_TRUE(FramesUntil([&] {
    // Both conditions are needed: one failed icon is enough to let the good one start, so it can
    // be ready while another failure is still on its way.
    return fine[0]->IsReady() && std::all_of(failing.begin(), failing.end(), [](auto& i) { return i->IsFailed(); });
  }));
  for (const auto& item : failing) {
    EXPECT_TRUE(item->IsFailed());
    EXPECT_FALSE(item->IsReady());
  }
}

TEST_F(CPManagerTest, CachedIconsAreReadyInsideStartButOnlyThreeStartPerFrame) {
  std::vector<std::shared_ptr<CPManager::IconItem>> items;
  for (int i = 0; i < 5; ++i) {
    const std::string url = "https://cdn.example/c" + std::to_string(i);
    Cached(url);
    items.push_back(manager->AppendIcon(url));
  }
  Frame();
  int ready = 0;
  // Cached icons finish inside their start and leave the pool empty, yet the places they free are
  // not given out again in the same frame. So 3 of 5 are ready after the first frame and the other
  // 2 after the second.
  for (const auto& item : items) ready += item->IsReady() ? 1 : 0;
  EXPECT_EQ(3, ready);
  EXPECT_TRUE(manager->workingPool.empty());
  Frame();
  for (const auto& item : items) EXPECT_TRUE(item->IsReady());
}

TEST_F(CPManagerTest, TheOwnLogHandlerAsksForAListenerUntilOneIsAdded) {
  Frame();  // the manager's first frame subscribes its handler
  ASSERT_EQ(1u, CPNSData::OnLogEvent.Count());
  CPNSData::LogEvent("外推荐8位置的点击次数");
  const std::string warning = "##Error##:需要监听CPNSData.OnLogEvent,记录Firebase";
  // While only the manager's own handler is on the event, each name also logs this warning. Once
  // forwarded is added, the name reaches it and the count has to stay at one.
  EXPECT_EQ(1, CountErrors(warning));
  std::vector<std::string> forwarded;
  CPNSData::OnLogEvent.Add([&](const std::string& n) { forwarded.push_back(n); });
  CPNSData::LogEvent("热门推荐按钮点击次数");
  EXPECT_EQ(1, CountErrors(warning));
  EXPECT_EQ(std::vector<std::string>{"热门推荐按钮点击次数"}, forwarded);
  // Both names are found as Log: lines, so this logging does not depend on another listener.
  auto infos = Infos();
  EXPECT_NE(infos.end(), std::find(infos.begin(), infos.end(), "Log:外推荐8位置的点击次数"));
  EXPECT_NE(infos.end(), std::find(infos.begin(), infos.end(), "Log:热门推荐按钮点击次数"));

  EXPECT_EQ(manager, CPManager::Instance());
  // The handler has to come off during the destruction itself, since no frame runs before the
  // count drops from two to one. The one left is the test's own.
  engine::Object::DestroyImmediate(manager->gameObject());
  EXPECT_EQ(nullptr, CPManager::Instance());
  EXPECT_EQ(1u, CPNSData::OnLogEvent.Count()) << "a destroyed manager leaves the static event";
  // The remaining listener receives this name; a handler left behind would run on the destroyed
  // manager.
  CPNSData::LogEvent("x");
}

TEST_F(CPManagerTest, ALaterTitleVisitsManagerGivesWayToTheKeptOne) {
  // Appended before the second manager exists, so getting the same item afterwards shows that the
  // first manager kept its icons.
  auto icon = manager->AppendIcon("https://cdn.example/a.png");
  engine::GameObject* again = engine::GameObject::Create("CPManager");
  again->AddComponent<CPManager>();
  Frame();
  EXPECT_EQ(CPManager::Instance(), manager) << "the first manager and its icons serve every visit";
  EXPECT_EQ(manager->AppendIcon("https://cdn.example/a.png"), icon);
  EXPECT_EQ(engine::GameObject::Find("CPManager"), manager->gameObject()) << "the newcomer is gone";
}

TEST_F(CPManagerTest, WithoutAGateOnItsTemplateTheParentsAnswerIsNo) {
  // The gate's behaviour is not registered here, so its template brings no gate: no link may
  // open then.
  std::optional<bool> answer;
  // The optional tells no call at all from an answer of false. It is read with no frame in
  // between, so the callback has to run before ShowParentVerify returns.
  manager->ShowParentVerify([&](bool ok) { answer = ok; });
  EXPECT_EQ(answer, std::optional<bool>(false));
  EXPECT_EQ(1, CountErrors("no parents' gate"));
  // An empty callback has to be tolerated on the same path.
  manager->ShowParentVerify(nullptr);
  manager->ShowRecDetail();  // no template in the test assets: logged, nothing made
  EXPECT_FALSE(manager->cPDetail);
}

}  // namespace
}  // namespace promotest
