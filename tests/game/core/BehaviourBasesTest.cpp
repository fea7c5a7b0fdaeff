/*
 * Runs the behaviour base classes in a small world and checks when they are initialised, found,
 * destroyed and written to the log. Small probe types count the calls they get, and the tests read
 * those counts after stepping frames with Run. Frames matter because scene loads and deferred
 * destruction show their effect only after one has passed. The log switch, the sinks, the global
 * event table and the static counter outlive a single test, so tests that touch them restore,
 * reset or account for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Core/BaseScript.h"
#include "Scripts/Core/Const/PathConst.h"
#include "Scripts/Core/MonoSingleton.h"
#include "Scripts/Core/NuboEvent.h"
#include "Scripts/Core/NuboUIBehaviour.h"
#include "Scripts/Core/NuboWorldBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "game/fixture/WorldFixture.h"

namespace corefw_test {

// Counts its initialisations and then calls the base Init, so the base set-up still takes place.
struct PlacedManager : Rindle::Core::MonoSingleton<PlacedManager> {
  int inits = 0;
  void Init() override {
    ++inits;
    MonoSingleton::Init();
  }
};

// Counts Init calls, whether they come from a test or from the frame loop.
struct CountingScript : Rindle::NuboWorldBehaviour {
  int inits = 0;
  void Init() override {
    ++inits;
    NuboWorldBehaviour::Init();
  }
};

struct Disposable : Rindle::BaseScript {
  int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

struct Holder : engine::Behaviour {
  int calls = 0;
  void OnRaise() { ++calls; }
};

class BehaviourBasesTest : public WorldFixture {};

// Instance finds the component already in the world instead of making a second one. Asking twice
// still gives a single Init, and the adopted object is moved to the scene that outlives loads.
TEST_F(BehaviourBasesTest, MonoSingletonAdoptsAPlacedBehaviour) {
  engine::GameObject* placed = engine::GameObject::Create("Managers");
  auto* existing = placed->AddComponent<PlacedManager>();
  PlacedManager* m = PlacedManager::Instance();
  EXPECT_EQ(m, existing);
  EXPECT_EQ(PlacedManager::Instance(), m);
  EXPECT_EQ(m->inits, 1);
  EXPECT_EQ(m->gameObject()->scene().name(), "DontDestroyOnLoad");
}

TEST_F(BehaviourBasesTest, MonoSingletonCreatesOneNamedAfterTheTypeAndAgainAfterDestroy) {
  PlacedManager* m = PlacedManager::Instance();
  EXPECT_EQ(m->gameObject()->name(), "corefw_test.PlacedManager");
  EXPECT_EQ(m->inits, 1);
  EXPECT_EQ(PlacedManager::Instance(), m);
  // The immediate form is needed because no frame runs before the next Instance call. The new
  // manager starts its own count, so inits is 1 again and not 2.
  engine::Object::DestroyImmediate(m->gameObject());
  PlacedManager* again = PlacedManager::Instance();
  EXPECT_EQ(again->inits, 1);
  EXPECT_EQ(again->gameObject()->name(), "corefw_test.PlacedManager");
}

TEST_F(BehaviourBasesTest, MonoSingletonSurvivesSceneLoads) {
  PlacedManager* m = PlacedManager::Instance();
  engine::SceneManager::LoadScene("Logo");
  // The load is given frames to complete before the active scene is read.
  Run(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Logo");
  EXPECT_EQ(PlacedManager::Instance(), m);
  EXPECT_EQ(m->inits, 1);
}

TEST_F(BehaviourBasesTest, ConsoleWritesObjectsByTheirTextForm) {
  auto* go = engine::GameObject::Create("Named");
  EXPECT_EQ(NuboConsole::ToText(go), "Named");
  EXPECT_EQ(NuboConsole::ToText(static_cast<engine::GameObject*>(nullptr)), "");
  // The reference is taken while the object lives. After the destroy it can still be asked and
  // writes "null", whereas the plain null pointer above writes an empty text.
  engine::Ref<engine::GameObject> ref = go;
  engine::Object::DestroyImmediate(go);
  EXPECT_EQ(NuboConsole::ToText(ref), "null");
}

TEST_F(BehaviourBasesTest, BuildOrderAndOneTimeInit) {
  auto* a = engine::GameObject::Create("a")->AddComponent<CountingScript>();
  auto* b = engine::GameObject::Create("b")->AddComponent<CountingScript>();
  b->Init();  // initialised by its creator before its first frame
  Run(2);
  // Numbers follow creation: a is made before b, and the early Init of b does not change that.
  // Only the difference is compared, as the starting number is not fixed here.
  EXPECT_EQ(b->BuildOrder(), a->BuildOrder() + 1);
  EXPECT_EQ(a->inits, 1);
  EXPECT_EQ(b->inits, 1);
}

TEST_F(BehaviourBasesTest, BaseScriptDisposesOnce) {
  Disposable d;
  d.Dispose();
  d.Dispose();
  EXPECT_EQ(d.destroyed, 1);
  Disposable quiet;
  // Passing false uses up the one disposal without calling OnDestroy, so the full Dispose that
  // follows does nothing and the count stays 0.
  quiet.Dispose(false);
  quiet.Dispose();
  EXPECT_EQ(quiet.destroyed, 0);
  Rindle::BaseScript::Destroy(nullptr);
}

TEST_F(BehaviourBasesTest, PrintWritesOnlyWhileTheFacadeIsOn) {
  std::vector<std::string> lines;
  // The sink writes into a local vector by reference, so it has to be removed before the test
  // ends.
  int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
  NuboConsole::SetloggerEnable(true);
  Rindle::BaseScript::print(5);
  Rindle::NuboWorldBehaviour::Print();
  NuboConsole::SetloggerEnable(false);
  Rindle::BaseScript::print("hidden");
  // The switch is static and shared with other tests, so it is turned on again.
  NuboConsole::SetloggerEnable(true);
  engine::Log::RemoveSink(sink);
  EXPECT_EQ(lines, (std::vector<std::string>{"<b><color=white>[日志.Print]</color></b> 5",
                                             "<b><color=white>[日志.Print]</color></b> "}));
}

TEST_F(BehaviourBasesTest, NuboEventDropsListenersOfDestroyedObjects) {
  auto* live = engine::GameObject::Create("live")->AddComponent<Holder>();
  auto* doomed = engine::GameObject::Create("doomed")->AddComponent<Holder>();
  Rindle::NuboEvent<> e;
  e.AddListener({doomed, &Holder::OnRaise});
  e.AddListener({live, &Holder::OnRaise});
  engine::Object::Destroy(doomed->gameObject());
  // Until the object is freed at the end of the frame its listener still counts.
  EXPECT_EQ(e.MethoCount(), 2);
  // One frame frees the doomed object. After the raise the count has gone from 2 to 1.
  Run(1);
  e.Invoke();
  EXPECT_EQ(e.MethoCount(), 1);
  EXPECT_EQ(live->calls, 1);
}

TEST_F(BehaviourBasesTest, GetABNameUsesTheActiveScene) {
  engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Map"));
  EXPECT_EQ(Rindle::PathConst::GetABName("Y_yinyue_1", Rindle::AssetsType::sprite), "Atlas/Map/Y_yinyue_1");
  // The third argument takes the place of the active scene's name in the path.
  EXPECT_EQ(Rindle::PathConst::GetABName("x", Rindle::AssetsType::prefab, "Piano"), "Prefabs/Piano/x");
  std::vector<std::string> errors;
  int sink = engine::Log::AddSink([&](engine::LogLevel l, std::string_view m) {
    if (l == engine::LogLevel::Error) errors.emplace_back(m);
  });
  // 9 matches no known kind, so the result is just scene and name without a leading folder, and
  // one error with the number is logged.
  EXPECT_EQ(Rindle::PathConst::GetABName("x", static_cast<Rindle::AssetsType>(9)), "Map/x");
  engine::Log::RemoveSink(sink);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "未知资源！！！9");
}

}  // namespace corefw_test

#include "Scripts/Core/GlobalEventSystem.h"

namespace corefw_test {

// The counter is static so that calls to either listener add to one number that can be read after
// the first object is gone.
struct GlobalListener : engine::Behaviour {
  static inline int calls = 0;
  void OnEvent(Rindle::Core::BaseEvent&) { ++calls; }
};

TEST_F(BehaviourBasesTest, ForgottenGlobalBindingOfAFreedObjectIsSkipped) {
  using Rindle::Core::EventObjectHandler;
  using Rindle::Core::GlobalEventSystem;
  // The static count keeps its value between tests and must start from zero.
  GlobalListener::calls = 0;
  auto* first = engine::GameObject::Create("first")->AddComponent<GlobalListener>();
  EXPECT_TRUE(GlobalEventSystem::Bind("corefw.forgotten", EventObjectHandler(first, &GlobalListener::OnEvent)));
  engine::Object::DestroyImmediate(first->gameObject());
  // Whatever address the next object gets, its handler is its own.
  auto* second = engine::GameObject::Create("second")->AddComponent<GlobalListener>();
  EXPECT_TRUE(GlobalEventSystem::Bind("corefw.forgotten", EventObjectHandler(second, &GlobalListener::OnEvent)));
  EXPECT_FALSE(GlobalEventSystem::Bind("corefw.forgotten", EventObjectHandler(second, &GlobalListener::OnEvent)));
  EXPECT_TRUE(GlobalEventSystem::Invoke(Rindle::Core::BaseEvent("corefw.forgotten")));
  // Two bindings are in the table but only the living object is called, hence 1 and not 2. The
  // dead binding stays behind after this test, so other tests should not expect this event name to
  // be unbound.
  EXPECT_EQ(GlobalListener::calls, 1);
  EXPECT_TRUE(GlobalEventSystem::UnBind("corefw.forgotten", EventObjectHandler(second, &GlobalListener::OnEvent)));
  EXPECT_TRUE(GlobalEventSystem::HasEvent("corefw.forgotten"));  // the forgotten one stays bound
}

}  // namespace corefw_test
