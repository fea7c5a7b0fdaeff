/*
 * Checks how asset requests are queued and answered: callbacks come in later frames, one a frame,
 * in the order of the requests. A missing asset, an asset of the wrong kind and a plain queued
 * step each take a turn like a normal load, so nothing overtakes them. Each test writes small
 * files into a temporary asset root, makes its requests, runs frames and then compares what the
 * callbacks recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HubFixture.h"
#include "Scripts/Core/Loader/DownLoadManager.h"
#include "engine/core/Resources.h"

using Rindle::Manager::DownLoadManager;

namespace {

class DownLoadManagerTest : public hub_test::HubFixture {
 protected:
  struct Arrival {
    std::string path;
    int frame;
    bool hasAsset;
  };
  std::vector<Arrival> arrivals;

  void Request(const std::string& path, const std::string& ext = ".prefab") {
    // The path is captured by value because the callback runs frames later, when the caller's
    // string may be gone.
    DownLoadManager::Instance()->LoadAsync<engine::TextAsset>(
        path, [this, path](std::shared_ptr<engine::TextAsset> a) { arrivals.push_back({path, Frame(), a != nullptr}); },
        ext);
  }
};

TEST_F(DownLoadManagerTest, CompletesOnePerFrameInRequestOrderThroughMissingAssetsAndNestedRequests) {
  UseTempAssets();
  WriteAsset("TextAsset/a.txt", "a");
  WriteAsset("TextAsset/c.txt", "c");
  WriteAsset("TextAsset/d.txt", "d");
  // Already in memory: still completes in a later frame, not inside the request.
  ASSERT_TRUE(engine::Resources::Load<engine::TextAsset>("TextAsset/a"));

  Request("TextAsset/a");
  // A request made from a completion joins the end of the queue.
  DownLoadManager::Instance()->LoadAsync<engine::TextAsset>("TextAsset/missing", [this](std::shared_ptr<engine::TextAsset> a) {
    // By the time this callback asks for d, the request for c is already waiting, which gives the
    // order a, missing, c, d.
    arrivals.push_back({"TextAsset/missing", Frame(), a != nullptr});
    Request("TextAsset/d");
  });
  // The extension never changes the path.
  Request("TextAsset/c", ".prefab");
  EXPECT_TRUE(arrivals.empty());

  Run(12);
  ASSERT_EQ(arrivals.size(), 4u);
  const char* order[] = {"TextAsset/a", "TextAsset/missing", "TextAsset/c", "TextAsset/d"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(arrivals[i].path, order[i]);
  // If a arrives in frame n, then missing comes in n+1, c in n+2 and d in n+3. The failed load
  // uses up a full frame, and the nested request causes no gap.
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(arrivals[i].frame, arrivals[i - 1].frame + 1) << arrivals[i].path;
  EXPECT_TRUE(arrivals[0].hasAsset);
  EXPECT_FALSE(arrivals[1].hasAsset);
  EXPECT_TRUE(arrivals[2].hasAsset);
  EXPECT_TRUE(arrivals[3].hasAsset);
  EXPECT_TRUE(Logged("TextAsset/missing是空的！"));
  EXPECT_TRUE(Logged("meiyouTextAsset/missing"));
  EXPECT_TRUE(Rindle::Manager::AssetBundleAsyncManager::Instance()->_loaders.empty());
}

TEST_F(DownLoadManagerTest, AssetOfAnotherKindArrivesAsNullAndQueuedStepsKeepTheirTurn) {
  UseTempAssets();
  WriteAsset("TextAsset/a.txt", "a");
  std::vector<std::string> seen;
  // The file exists but holds text, so asking for it as a GameObject must still call back, with
  // null, or the queue would stall.
  DownLoadManager::Instance()->LoadAsync<engine::GameObject>(
      "TextAsset/a", [&](std::shared_ptr<engine::GameObject> g) { seen.push_back(g ? "object" : "null"); });
  DownLoadManager::Instance()->QueueCallBack([&] { seen.push_back("step"); });
  EXPECT_TRUE(seen.empty());
  Run(6);
  EXPECT_EQ(seen, (std::vector<std::string>{"null", "step"}));
}

TEST_F(DownLoadManagerTest, SceneFormBuildsThePathFromTheSceneName) {
  UseTempAssets();
  WriteAsset("TextAsset/Logo/color.txt", "c");
  std::filesystem::create_directories(engine::Resources::AssetsRoot() / "Scenes");
  // The scene file has to exist before LoadScene, and Logo has to be the active scene before the
  // request, since its name becomes part of the path.
  std::ofstream(engine::Resources::AssetsRoot() / "Scenes/Logo.json") << R"({"name": "Logo", "objects": []})";
  engine::SceneManager::LoadScene("Logo");
  Run(1);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "Logo");
  bool got = false;
  // The prefix "TextAsset/", the scene name Logo and the name color combine to
  // TextAsset/Logo/color, the file written above.
  DownLoadManager::Instance()->LoadAsync<engine::TextAsset>(
      "color", [&](std::shared_ptr<engine::TextAsset> t) { got = t && t->text() == "c"; },
      engine::SceneManager::GetActiveScene(), "TextAsset/");
  Run(6);
  EXPECT_TRUE(got);
  EXPECT_FALSE(Logged("meiyou"));
}

}  // namespace
