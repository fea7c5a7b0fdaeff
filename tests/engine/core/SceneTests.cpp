/*
 * Checks loading scenes from JSON, immediate, asynchronous and additive, along with unloading.
 * SetUp registers the component types by name, writes two scene files and adds a listener that
 * puts scene changes into the same event list as the hooks, so their relative order can be
 * compared. A load request only records the wish; the switch happens in a later Frame(). Requests
 * that can't be met leave the current scene as it was and add a log entry.
 */
#include "KernelFixture.h"

namespace engine::test {
namespace {

// Holds references authored in the scene file.
class Linker : public Behaviour {
 public:
  Ref<GameObject> target;
  Ref<Recorder> recorder;
  // The names given here are the keys under "fields" in the scene file. The loader turns the path
  // stored there into an object, or into that object's component, depending on the handle's type.
  void VisitFields(FieldVisitor& v) override {
    v.Field("target", target);
    v.Field("recorder", recorder);
  }
};

class SceneTest : public KernelTest {
 protected:
  // The base fixture is set up first. Types must be registered before a scene is loaded, since a
  // name the registry doesn't know is logged and skipped, as NoSuchType shows.
  void SetUp() override {
    KernelTest::SetUp();
    Registry::Default().Register<Recorder>("Recorder");
    Registry::Default().Register<Linker>("Linker");
    WriteAsset("Scenes/First.json", R"({"objects": [
      {"name": "Old", "components": [{"type": "Recorder"}]}
    ]})");
    WriteAsset("Scenes/Second.json", R"({"objects": [
      {"name": "Canvas", "layer": 5, "children": [
        {"name": "Back", "tag": "Finish", "components": [{"type": "Recorder"}]},
        {"name": "Sleeping", "active": false, "components": [{"type": "Recorder"}]}
      ]},
      {"name": "World", "transform": {"position": [1, 2, 3], "euler": [0, 0, 90], "scale": [2, 2, 1]},
       "components": [{"type": "Recorder"}, {"type": "NoSuchType"},
                      {"type": "Linker", "fields": {"target": "Canvas/Sleeping", "recorder": "Canvas/Back"}}]}
    ]})");
    m_listener = SceneManager::AddActiveSceneChanged([](Scene previous, Scene next) {
      Events().push_back("changed:" + previous.name() + "->" + next.name());
    });
  }
  void TearDown() override {
    // Uses the id kept from SetUp, so the listener does not stay behind for the next test.
    SceneManager::RemoveActiveSceneChanged(m_listener);
    KernelTest::TearDown();
  }
  int m_listener = 0;
};

TEST_F(SceneTest, LoadTakesEffectNextFrameInTheDocumentedOrder) {
  SceneManager::LoadScene("First");
  EXPECT_TRUE(Take().empty());  // nothing inside the call
  Frame();
  // The name before the arrow is empty because no named scene was active earlier. The notice comes
  // after the enable hooks but before the first Start.
  EXPECT_EQ(Take(), (Strings{"Old.Awake", "Old.OnEnable", "changed:->First", "Old.Start", "Old.Update",
                             "Old.LateUpdate"}));
  GameObject* kept = GameObject::Create("Kept");
  kept->AddComponent<Recorder>();
  // Moves Kept out of First, so tearing that scene down leaves it alone. Its Start is still owed
  // and comes first in the next frame, as it was created before the new scene's objects.
  Object::DontDestroyOnLoad(kept);
  Take();

  SceneManager::LoadScene("Second");
  Frame();
  Strings events = Take();
  // Old scene torn down, new scene's creation and enable hooks, the notice, then first frames.
  Strings expected = {"Old.OnDisable", "Old.OnDestroy", "Back.Awake",  "Back.OnEnable",
                      "World.Awake",   "World.OnEnable", "changed:First->Second",
                      "Kept.Start",    "Back.Start",    "World.Start", "Kept.Update",
                      "Back.Update",   "World.Update"};
  ASSERT_GE(events.size(), expected.size());
  // Cuts off the LateUpdate entries that follow, leaving the part whose order is checked. The size
  // check above keeps resize from padding the list with empty strings.
  events.resize(expected.size());
  EXPECT_EQ(events, expected);

  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
  EXPECT_EQ(GameObject::Find("Old"), nullptr);
  EXPECT_NE(GameObject::Find("Kept"), nullptr);
  GameObject* back = GameObject::Find("Canvas/Back");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->CompareTag("Finish"));
  EXPECT_EQ(back->transform()->parent()->gameObject()->layer(), 5);
  GameObject* sleeping = back->transform()->parent()->Find("Sleeping")->gameObject();
  EXPECT_FALSE(sleeping->activeSelf());
  GameObject* world = GameObject::Find("World");
  EXPECT_EQ(world->transform()->position(), Vector3(1, 2, 3));
  EXPECT_NEAR(world->transform()->localEulerAngles().z, 90, 1e-4);
  EXPECT_EQ(world->transform()->localScale(), Vector3(2, 2, 1));
  // An unknown type costs only that one component. The Linker listed after it is still created, as
  // the lines below confirm.
  EXPECT_TRUE(Logged("Unknown component type 'NoSuchType' in Scenes/Second.json at World"));
  auto* linker = world->GetComponent<Linker>();
  ASSERT_NE(linker, nullptr);
  // Canvas/Sleeping is in another root and inactive, so references can't be resolved with the
  // ordinary Find, which skips inactive objects.
  EXPECT_EQ(linker->target.get(), sleeping);  // references across roots, inactive targets too
  EXPECT_EQ(linker->recorder.get(), back->GetComponent<Recorder>());
  // Canvas and World. Kept lives in the scene for surviving objects and isn't counted.
  EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().size(), 2u);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  SceneManager::LoadScene("First");
  Frame();
  auto op = SceneManager::LoadSceneAsync("Second");
  ASSERT_NE(op, nullptr);
  // Must be set before the first frame runs, because a load that is allowed to activate does so by
  // its second frame.
  op->SetAllowSceneActivation(false);
  EXPECT_EQ(op->progress(), 0.0f);
  EXPECT_FALSE(op->isDone());
  for (int i = 0; i < 10; ++i) {
    Frame();
    // Compared without tolerance: progress must be set to this value, not crept up to by adding
    // small steps.
    EXPECT_EQ(op->progress(), 0.9f);  // exactly, frame after frame
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  }
  bool completed = false;
  // Added while the load is on hold, so it can only fire once the activation goes through.
  op->AddCompleted([&](AsyncOperation&) { completed = true; });
  Take();
  op->SetAllowSceneActivation(true);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");  // not inside the call
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_TRUE(completed);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
}

TEST_F(SceneTest, AsyncLoadAllowedFromTheStartActivatesOnALaterFrame) {
  auto op = SceneManager::LoadSceneAsync("First");
  Frame();
  // The first frame brings the load to 0.9 and the second activates it, so even an unrestricted
  // load is never done after one frame.
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(op->progress(), 0.9f);
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
}

TEST_F(SceneTest, MissingBrokenOrUnsafeScenesChangeNothing) {
  SceneManager::LoadScene("First");
  Frame();
  WriteAsset("Scenes/Broken.json", "{ not json");
  SceneManager::LoadScene("Nowhere");
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  // The file it points to exists, so only the path rule stops it.
  SceneManager::LoadScene("../Scenes/First");
  SceneManager::LoadScene("Broken");
  // Two frames give a wrongly accepted request time to take effect before the active scene is
  // checked.
  Frames(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  EXPECT_NE(GameObject::Find("Old"), nullptr);
  EXPECT_TRUE(Logged("Nowhere"));
  EXPECT_TRUE(Logged("refused"));
  EXPECT_TRUE(Logged("Broken"));
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndCanBeUnloaded) {
  SceneManager::LoadScene("First");
  Frame();
  // Adds the objects of Second beside those of First. Without this mode First would be torn down,
  // as in the ordinary load.
  SceneManager::LoadScene("Second", LoadSceneMode::Additive);
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_NE(GameObject::Find("World"), nullptr);
  auto op = SceneManager::UnloadSceneAsync("Second");
  // The unload also waits for a frame; after it the scene's objects are gone and the count drops
  // from 2 to 1.
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(GameObject::Find("World"), nullptr);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

}  // namespace
}  // namespace engine::test
