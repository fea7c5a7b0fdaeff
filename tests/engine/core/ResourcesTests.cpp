/*
 * Checks loading of assets by path below the Resources folder: which paths are accepted, how a
 * file is matched to the requested kind, what is cached, and how background loads are spread over
 * frames. Tests first write small files with WriteAsset and then ask for them without needing the
 * extension. A failed load gives a null result instead of an exception. Loaders for new kinds are
 * registered by type and file extension, and asynchronous requests are served by Frame(), so
 * nothing completes until a frame has run.
 */
#include "KernelFixture.h"

#include <thread>

namespace engine::test {
namespace {

class ResourcesTest : public KernelTest {};

TEST_F(ResourcesTest, UnsafePathsAreRefused) {
  struct Case {
    std::string path;
    bool accepted;
  };
  // The accepted paths need not exist, as only their form is judged. The last entry passes its
  // length of 12 (5 for "Data/", 3 for "Con", 1 for the zero byte, 3 for "fig"), because a plain
  // literal would be cut at the zero and become the acceptable "Data/Con".
  const Case cases[] = {
      {"Data/Config", true},
      {"TextAsset/DefaultInfo/Rooms.txt", true},
      {"Atlas/Start/kai_8", true},
      {"a..b/c", true},  // dots inside a name are fine
      {"", false},
      {"..", false},
      {"../secret", false},
      {"Data/../../etc/passwd", false},
      {"Data/..", false},
      {"/etc/passwd", false},
      {"C:/Windows/win.ini", false},
      {"Data\\Config", false},
      {std::string("Data/Con\0fig", 12), false},
  };
  WriteAsset("Resources/Data/Config.json", R"({"ok": true})");
  // Lies one level above Resources, exactly where "../secret" would lead, so the null result for
  // that path is not merely due to a missing file.
  WriteAsset("secret.txt", "do not read");
  for (const Case& c : cases) {
    SCOPED_TRACE("path \"" + c.path + "\"");
    std::string reason;
    EXPECT_EQ(Resources::IsSafePath(c.path, &reason), c.accepted) << reason;
    if (!c.accepted) {
      EXPECT_FALSE(reason.empty());
      // Load has to apply the same check itself, not rely on the caller having asked IsSafePath
      // first.
      EXPECT_EQ(Resources::Load<TextAsset>(c.path), nullptr);
    }
  }
  // Shows that the refusals above come from the path rules and not from a loader that finds
  // nothing.
  EXPECT_NE(Resources::Load<DataRecord>("Data/Config"), nullptr);
}

TEST_F(ResourcesTest, LoadIgnoresTheExtensionAndAnswersOnlyForItsKind) {
  WriteAsset("Resources/TextAsset/Hello.txt", "你好");
  WriteAsset("Resources/Data/Config.json", R"({"b": 1, "a": 2})");
  auto text = Resources::Load<TextAsset>("TextAsset/Hello");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "你好");
  EXPECT_EQ(text->name(), "Hello");
  // Compares pointers, not contents: the three spellings must lead to one shared asset.
  EXPECT_EQ(Resources::Load<TextAsset>("TextAsset/Hello.txt"), text);    // same cached asset
  EXPECT_EQ(Resources::Load<TextAsset>("TextAsset/Hello.bytes"), text);  // extension ignored
  EXPECT_EQ(Resources::Load<GameObject>("TextAsset/Hello"), nullptr);    // not a template
  EXPECT_EQ(Resources::Load<TextAsset>("TextAsset/Missing"), nullptr);
  auto data = Resources::Load<DataRecord>("Data/Config");
  ASSERT_NE(data, nullptr);
  // The file lists b before a. A container sorted by key would start with a.
  EXPECT_EQ(data->json().begin().key(), "b");  // key order kept
  EXPECT_EQ(Resources::Load<GameObject>("Data/Config"), nullptr);  // JSON, but no object tree
  EXPECT_NE(Resources::Load<Object>("Data/Config"), nullptr);  // any kind that accepts the file
  WriteAsset("Resources/Data/Bad.json", "{ nope");
  EXPECT_EQ(Resources::Load<DataRecord>("Data/Bad"), nullptr);
  EXPECT_TRUE(Logged("Data/Bad"));
}

// A rectangle that gives no anchored position sits on its anchors, also under a parent whose
// pivot is off centre (a picture stretched over a top-pivoted list entry covers the entry).
TEST_F(ResourcesTest, ARectWithoutAnAnchoredPositionSitsOnItsAnchors) {
  // The entry is 150 by 150 with its pivot at top centre, so in its own space x runs from -75 to
  // 75 and y from -150 to 0. The stretched icon has its centre at (0, -75), and the corner's
  // anchor (1, 0) is the point (75, -150). Measuring from the parent's pivot instead would put the
  // icon at (0, 0). The third child gives a position, which is used as it stands.
  WriteAsset("Resources/Prefabs/Entry.prefab", R"({"name": "entry",
    "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [150, 150]},
    "children": [
      {"name": "icon", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"name": "corner", "rect": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [0, 0], "sizeDelta": [10, 10]}},
      {"name": "placed", "transform": {"position": [5, -20, 0]}, "rect": {"sizeDelta": [10, 10]}}]})");
  auto entry = Resources::Load<GameObject>("Prefabs/Entry");
  ASSERT_NE(entry, nullptr);
  struct Case {
    const char* child;
    Vector2 local;
  };
  for (const Case& c : {Case{"icon", {0, -75}}, Case{"corner", {75, -150}}, Case{"placed", {5, -20}}}) {
    SCOPED_TRACE(c.child);
    // Find returns a plain transform. The cast also confirms that a "rect" entry in the file
    // produced a RectTransform.
    auto* rt = dynamic_cast<RectTransform*>(entry->transform()->Find(c.child));
    ASSERT_NE(rt, nullptr);
    EXPECT_NEAR(rt->localPosition().x, c.local.x, 1e-4);
    EXPECT_NEAR(rt->localPosition().y, c.local.y, 1e-4);
  }
}

TEST_F(ResourcesTest, LoadAllTakesEveryAssetOfItsKindInAFolderInPathOrder) {
  // Written before a.xml, so the expected order can't simply follow the order of writing. The
  // picture and the other folder are there to be left out, while the file one folder deeper is
  // included.
  WriteAsset("Resources/GestureSet/set/b.xml", "<b/>");
  WriteAsset("Resources/GestureSet/set/a.xml", "<a/>");
  WriteAsset("Resources/GestureSet/set/deeper/c.txt", "c");
  WriteAsset("Resources/GestureSet/set/picture.png", "not text");
  WriteAsset("Resources/GestureSet/other/d.xml", "<d/>");
  std::vector<std::string> names;
  // The trailing slash is accepted here, and the same folder is given without it below.
  for (const auto& t : Resources::LoadAll<TextAsset>("GestureSet/set/")) names.push_back(t->text());
  EXPECT_EQ(names, (std::vector<std::string>{"<a/>", "<b/>", "c"}));
  EXPECT_EQ(Resources::LoadAll<TextAsset>("GestureSet/set")[0], Resources::Load<TextAsset>("GestureSet/set/a"));
  EXPECT_TRUE(Resources::LoadAll<TextAsset>("GestureSet/none").empty());
  // The path would end up in a valid folder, but its ".." part is enough to refuse it. The result
  // is an empty list plus a log entry.
  EXPECT_TRUE(Resources::LoadAll<TextAsset>("GestureSet/../GestureSet/set").empty());
  EXPECT_TRUE(Logged("refused"));
}

class SlowAsset : public Object {
 public:
  using Object::Object;
};

// Many requests made at once must not all be loaded in one frame: they are served in request
// order, at least one a frame, and what is left goes before requests made since.
TEST_F(ResourcesTest, LoadAsyncSpreadsSlowLoadsOverFramesInRequestOrder) {
  Resources::RegisterLoader<SlowAsset>("slow", {".slow"}, [](const AssetFile& file) -> std::shared_ptr<Object> {
    // Sleeping for the whole frame budget makes one load use it up. That forces one load per frame
    // without depending on how fast the machine is.
    std::this_thread::sleep_for(Resources::kLoadBudgetPerFrame);
    return std::make_shared<SlowAsset>(file.resourcePath);
  });
  for (const char* name : {"a", "b", "c"}) WriteAsset(std::string("Resources/Slow/") + name + ".slow", "");
  WriteAsset("Resources/TextAsset/Late.txt", "late");
  std::vector<std::string> done;
  std::shared_ptr<ResourceRequest> late;
  std::vector<std::shared_ptr<ResourceRequest>> requests;
  for (const char* name : {"a", "b", "c"}) {
    requests.push_back(Resources::LoadAsync<SlowAsset>(std::string("Slow/") + name));
    // The name is copied into the callback because the loop variable is gone when it runs. The
    // list and the late request are held by reference and must outlive the frames below.
    requests.back()->AddCompleted([&, name = std::string(name)](AsyncOperation&) {
      done.push_back(name);
      if (name == "a") {
        // Requested while the first frame is still serving loads, with b and c already waiting. It
        // is quick to load but must not overtake them.
        late = Resources::LoadAsync<TextAsset>("TextAsset/Late");
        late->AddCompleted([&](AsyncOperation&) { done.push_back("late"); });
      }
    });
  }
  // Each row is the complete list after that frame. Late is requested in frame 1 and arrives in
  // frame 4, once b and c have each used up a frame.
  const std::vector<std::vector<std::string>> afterFrame = {
      {"a"}, {"a", "b"}, {"a", "b", "c"}, {"a", "b", "c", "late"}};
  for (size_t frame = 0; frame < afterFrame.size(); ++frame) {
    Frame();
    EXPECT_EQ(done, afterFrame[frame]) << "after frame " << frame + 1;
  }
  for (auto& r : requests) EXPECT_NE(r->GetAsset<SlowAsset>(), nullptr);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->GetAsset<TextAsset>()->text(), "late");
}

TEST_F(ResourcesTest, LoadAsyncCompletesOnALaterFrame) {
  WriteAsset("Resources/TextAsset/Hello.txt", "hi");
  auto request = Resources::LoadAsync<TextAsset>("TextAsset/Hello");
  // A request for a missing file must also finish, with a null asset, or code waiting on it would
  // wait forever.
  auto missing = Resources::LoadAsync<TextAsset>("TextAsset/Nope");
  int completions = 0;
  request->AddCompleted([&](AsyncOperation&) { ++completions; });
  // Even a tiny file isn't ready inside the call, which leaves time to attach the callback above.
  EXPECT_FALSE(request->isDone());
  Frame();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(completions, 1);
  ASSERT_NE(request->GetAsset<TextAsset>(), nullptr);
  EXPECT_EQ(request->GetAsset<TextAsset>()->text(), "hi");
  EXPECT_TRUE(missing->isDone());
  EXPECT_EQ(missing->asset(), nullptr);
}

class Picture : public Object {
 public:
  Picture(std::string name, std::size_t bytes) : Object(std::move(name)), size(bytes) {}
  std::size_t size;
};

TEST_F(ResourcesTest, OtherModulesAddTheirKinds) {
  // The extension is given in capitals and without a dot, yet it has to match "kai_8.png" below.
  Resources::RegisterLoader<Picture>("picture", {"PNG"}, [](const AssetFile& file) -> std::shared_ptr<Object> {
    std::string bytes;
    // A loader reports a failed read by returning null.
    if (!file.ReadBytes(bytes)) return nullptr;
    return std::make_shared<Picture>("pic", bytes.size());
  });
  WriteAsset("Resources/Atlas/Start/kai_8.png", "12345");
  auto pic = Resources::Load<Picture>("Atlas/Start/kai_8");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->size, 5u);
  // The file exists, but text loading doesn't take this extension, so the answer depends on the
  // kind asked for.
  EXPECT_EQ(Resources::Load<TextAsset>("Atlas/Start/kai_8"), nullptr);
  EXPECT_TRUE(Resources::Exists("Atlas/Start/kai_8"));
  // Dropped from the cache only when nobody holds it.
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::Load<Picture>("Atlas/Start/kai_8"), pic);
  // A Ref does not keep the asset alive. Once pic is reset, only the cache still holds the
  // picture, so the next unload frees it and the handle turns null.
  Ref<Picture> weak = pic.get();
  pic.reset();
  Resources::UnloadUnusedAssets();
  EXPECT_FALSE(weak);
}

}  // namespace
}  // namespace engine::test
