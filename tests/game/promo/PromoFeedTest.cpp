// The promotion feed, the server address setting, links and the slot plan.
#include <gtest/gtest.h>

#include "PromoFixture.h"
#include "PromoIconManager/DorvoFMKUtils.h"
#include "engine/platform/Random.h"

using DorvoFMK::PromoIconManager;
using DorvoFMK::PromoServer;

namespace promotest {
namespace {

using PromoFeedTest = PromoTest;

// Checks the feed of promoted apps, the server address its requests depend on, the filter for
// links and the plan that fills four promotion slots. PromoServer builds a request from the
// address, PromoIconManager sends it, and ParseData turns a readable answer into the list behind
// GetMoreApps and makes Ready true. The slot plan needs no server: Parse prepares items and keys,
// and only then does GetList draw from them. The feed below pairs one icon path that starts with a
// slash with one that does not, and holds a link that has to be blanked.
const char* kFeed = R"json({"baseUrl":"https://cdn.example/icons","apps":[
  {"icon":"/a.png","link":"market://details?id=com.a","name":"A"},
  {"icon":"b.png","link":"javascript:alert(1)","name":"B"}],
  "loading":{"base_url":"https://cdn.example/l/","info":["ka#x#com.a#AppA"]}})json";

TEST_F(PromoFeedTest, NoServerAddressMeansNoRequest) {
  HeldServer web;
  web.Answer("/cpv2/svip", LoopbackServer::Ok(kFeed));
  ASSERT_FALSE(PromoServer::IsSet()) << "off by default";
  PromoIconManager::AutoLoad();
  DorvoFMK::DorvoFMKUtils::Init();
  // The pending count is checked beside the server's own, because a request still on its way would
  // not have reached the server yet.
  EXPECT_EQ(0u, engine::Http::pendingCount());
  EXPECT_EQ("", PromoIconManager::SERVER());
  EXPECT_EQ(0, web.server.requests());
  EXPECT_FALSE(PromoIconManager::Instance()->Ready());
}

TEST_F(PromoFeedTest, TheFeedRequestAsksForAndroidAndReadsTheAnswer) {
  HeldServer web;
  std::mutex mutex;
  std::string asked;
  web.server.Route("/cpv2/svip", [&](const std::string& path) {
    std::lock_guard lock(mutex);
    asked = path;
    return LoopbackServer::Ok(kFeed, "application/json");
  });
  // The address ends in a slash and the route begins with one; the route is only found if the two
  // are joined into a single slash.
  ASSERT_TRUE(PromoServer::SetAddress(web.Url("/")));
  engine::Platform::SetPlatform(engine::RuntimePlatform::IPhonePlayer);  // still "android"
  auto* manager = PromoIconManager::Instance();
  int readyCalls = 0;
  manager->OnReady.Add([&] { ++readyCalls; });
  PromoIconManager::AutoLoad();
  ASSERT_TRUE(DrainUntil([&] { return manager->Ready(); }));

  std::lock_guard lock(mutex);
  // This request names its values app_id, platform and cache, other keys than the configuration
  // requests use, and their order is checked too.
  auto query = Query(asked);
  ASSERT_EQ(3u, query.size()) << asked;
  EXPECT_EQ("app_id", query[0].first);
  EXPECT_EQ(engine::Platform::identifier(), query[0].second);
  EXPECT_EQ("platform", query[1].first);
  EXPECT_EQ("android", query[1].second);
  EXPECT_EQ("cache", query[2].first);
  const float cache = std::stof(query[2].second);
  EXPECT_TRUE(cache >= 0.0f && cache <= 1.0f) << query[2].second;

  EXPECT_EQ(1, readyCalls);
  const auto& apps = manager->GetMoreApps();
  ASSERT_EQ(2u, apps.size());
  // Nothing is put between baseUrl and icon. "/icons" and "/a.png" make "/icons/a.png", while
  // "b.png" runs into the last segment as "iconsb.png", so the feed has to supply the slash
  // itself.
  EXPECT_EQ("https://cdn.example/icons/a.png", apps[0].iconUri);
  EXPECT_EQ("https://cdn.example/iconsb.png", apps[1].iconUri) << "plain concatenation";
  EXPECT_EQ("market://details?id=com.a", apps[0].link);
  EXPECT_EQ("", apps[1].link) << "a link of another scheme is never handed out";
  EXPECT_EQ("B", apps[1].name);
  EXPECT_EQ("https://cdn.example/l/", manager->jsonData.loading.base_url);
  EXPECT_FALSE(Infos().empty());
}

TEST_F(PromoFeedTest, OnlyAReadableSuccessfulAnswerMakesTheFeedReady) {
  struct Case {
    const char* name;
    LoopbackServer::Response response;
    bool ready;
    size_t apps;
  };
  // A missing key is fine but one of the wrong kind is not: {} makes a ready feed without apps,
  // while "apps":"x" makes none. The last row gives a good body under status 500, so only the
  // status can refuse it.
  const std::vector<Case> cases = {
      {"empty apps", LoopbackServer::Ok(R"({"baseUrl":"x","apps":[]})"), true, 0},
      {"absent keys", LoopbackServer::Ok("{}"), true, 0},
      {"not json", LoopbackServer::Ok("<html>"), false, 0},
      {"a list, not an object", LoopbackServer::Ok("[1]"), false, 0},
      {"apps of the wrong kind", LoopbackServer::Ok(R"({"apps":"x"})"), false, 0},
      {"error page with a feed body", LoopbackServer::Status(500, "Oops", kFeed), false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each row afresh, so that a ready flag from an earlier row cannot carry over.
    PromoIconManager::Reset();
    HeldServer web;
    web.Answer("/cpv2/svip", c.response);
    ASSERT_TRUE(PromoServer::SetAddress(web.Url("")));
    PromoIconManager::Instance()->DoInit();
    // The wait is on the request itself, because several rows are expected not to become ready and
    // a wait for Ready would fail there.
    auto request = PromoIconManager::Instance()->lastRequest();
    ASSERT_TRUE(request);
    ASSERT_TRUE(DrainUntil([&] { return request->isDone(); }));
    EXPECT_EQ(c.ready, PromoIconManager::Instance()->Ready());
    EXPECT_EQ(c.apps, PromoIconManager::Instance()->GetMoreApps().size());
  }
}

TEST_F(PromoFeedTest, ALaterBadFeedKeepsTheGoodOne) {
  auto* manager = PromoIconManager::Instance();
  ASSERT_TRUE(manager->ParseData(kFeed));
  // The text breaks off inside the first app. A reader that filled the kept list as it went along
  // would already have damaged it by then.
  EXPECT_FALSE(manager->ParseData("{\"apps\":[{\"icon\":3"));
  EXPECT_TRUE(manager->Ready());
  EXPECT_EQ(2u, manager->GetMoreApps().size());
}

TEST_F(PromoFeedTest, EventNamesGoToTheListenerOrEndInTheErrorLog) {
  auto* manager = PromoIconManager::Instance();
  manager->LogEvent("MA点击的次数");
  manager->LogEvent("MB点击的次数");
  // Two events without a listener give two lines, so the message is repeated for each event and
  // not logged just once. After a listener has joined, the count has to stay at two.
  EXPECT_EQ(2, CountErrors("Error! 需要监听 PromoIconManager.Instance.AnalyticsListener"));
  std::vector<std::string> heard;
  manager->AnalyticsListener.Add([&](const std::string& n) { heard.push_back(n); });
  manager->LogEvent("MA点击的次数");
  EXPECT_EQ(std::vector<std::string>{"MA点击的次数"}, heard);
  EXPECT_EQ(2, CountErrors("AnalyticsListener"));
}

TEST_F(PromoFeedTest, ServerAddressSetting) {
  struct Case {
    const char* address;
    bool accepted;
  };
  // Plain http is accepted for the loopback address but not for a named host. A single slash at
  // the end is allowed, while a path, a query or a missing host is refused.
  for (const auto& c : std::vector<Case>{{"https://promo.example", true},
                                         {"https://promo.example:8443/", true},
                                         {"http://127.0.0.1:9", true},
                                         {"http://promo.example", false},
                                         {"ftp://promo.example", false},
                                         {"https://promo.example/path", false},
                                         {"https://promo.example?x=1", false},
                                         {"https://", false},
                                         {"promo.example", false}}) {
    SCOPED_TRACE(c.address);
    // Put back before every row, so that a refused address can be seen to leave the previous one
    // in force.
    ASSERT_TRUE(PromoServer::SetAddress("https://kept.example"));
    EXPECT_EQ(c.accepted, PromoServer::SetAddress(c.address));
    if (!c.accepted) {
      EXPECT_EQ("https://kept.example", PromoServer::address());
    }
  }
  ASSERT_TRUE(PromoServer::SetAddress("https://promo.example/"));
  // Arguments are percent-encoded before they are filled in: a&b=1 becomes a%26b%3D1, so a value
  // cannot add a parameter of its own.
  EXPECT_EQ("https://promo.example/p?id=a%26b%3D1&x=y", PromoServer::Request("/p?id={0}&x={1}", {"a&b=1", "y"}));
  // An empty address is accepted and means off: Request then returns an empty string, where it
  // would otherwise return an address.
  ASSERT_TRUE(PromoServer::SetAddress(""));
  EXPECT_EQ("", PromoServer::Request("/p", {}));
}

TEST_F(PromoFeedTest, OnlyHttpsAndStoreLinksAreOpenable) {
  struct Case {
    const char* link;
    bool openable;
  };
  for (const auto& c : std::vector<Case>{{"https://play.example/store/apps?id=x", true},
                                         {"HTTPS://play.example", true},
                                         {"market://details?id=com.a", true},
                                         {"itms-apps://itunes.example/app/id1", true},
                                         {"http://play.example", false},
                                         {"javascript:alert(1)", false},
                                         {"file:///etc/passwd", false},
                                         {"intent://x#Intent;end", false},
                                         {"https://", false},
                                         {"https:///path", false},
                                         {"https://a.example/\nx", false},
                                         {"market://", false},
                                         {"", false}}) {
    EXPECT_EQ(c.openable, PromoServer::IsOpenableLink(c.link)) << c.link;
    // The same rows go to both functions, so the two cannot come to differ on any of these links.
    EXPECT_EQ(c.openable, CPNS::CPNSData::IsOpenableLink(c.link)) << c.link;
  }
}

TEST_F(PromoFeedTest, TheSlotPlanFillsEachSlotAndNeverPromotesTheAppItself) {
  // Has to be set before Parse, which compares the app ids with it and takes the app's own key out
  // of the brands' lists.
  engine::Platform::SetIdentifier("com.self");
  DorvoFMK::PromoLoadingData plan;
  plan.base_url = "https://cdn.example/";
  // The parts are separated by #: k1#_#com.one#One gives the key k1, a market link to com.one and
  // the name One. "broken" has no such parts and is left out, so five entries give four items.
  plan.info = {"k1#_#com.one#One", "k2#_#com.two#Two", "me#_#com.self#Self", "k3#_#com.three#Three", "broken"};
  plan.brand1.slot = {0, 2};
  plan.brand1.high = {"me", "k1"};
  plan.brand1.random = {"k2"};
  plan.brand2.slot = {1, 7};  // 7 lies outside the four positions
  plan.brand2.random = {"me", "k3"};
  plan.Parse();
  // The app's own entry still counts among the four items; it is the key lists high and random
  // that lose "me".
  ASSERT_EQ(4u, plan.items.size());
  EXPECT_EQ("https://cdn.example/k1.png", plan.items["k1"].iconUri);
  EXPECT_EQ("market://details?id=com.one", plan.items["k1"].link);
  EXPECT_EQ("One", plan.items["k1"].name);
  EXPECT_EQ(std::vector<std::string>{"k1"}, plan.brand1.high);
  EXPECT_EQ(std::vector<std::string>{"k3"}, plan.brand2.random);

  // Keys are drawn at random, so several seeds are tried and the outcome has to be the same for
  // each. The first brand puts its high key k1 into slot 0 and then has only k2 left for slot 2,
  // as a key is not used twice. The second brand has k3 alone for slot 1. Slot 3 stays an empty
  // item, so the list still has four.
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    engine::Random::InitState(seed);
    auto list = plan.GetList();
    ASSERT_EQ(4u, list.size());
    EXPECT_EQ("One", list[0].name) << "the high key is always chosen first";
    EXPECT_EQ("Two", list[2].name);
    EXPECT_EQ("Three", list[1].name);
    EXPECT_EQ("", list[3].name) << "no slot maps there";
  }
  engine::Platform::SetIdentifier("com.rindle.schooltown");
}

}  // namespace
}  // namespace promotest
