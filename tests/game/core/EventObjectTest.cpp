/*
 * Checks the two event tables, the one inside an EventObject and the global one, and the singleton
 * built beside them. Handlers are bound to a name, a raise passes one event object through them in
 * binding order, and a shared log shows who ran and when. The tables differ in two ways: an
 * EventObject sets itself as sender and keeps a name whose last handler is gone, while the global
 * table does neither. Global bindings outlive a test, so each test here removes its own before its
 * captured locals disappear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Core/EventObject.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Core/Singleton.h"

using Rindle::Core::BaseEvent;
using Rindle::Core::EventObject;
using Rindle::Core::EventObjectHandler;
using Rindle::Core::GlobalEventSystem;
using Rindle::Core::IEventObject;

namespace {

// Several recorders may share one log, which they do not own. The separator tells which method
// ran: "a:x" comes from OnEvent and "a!x" from Other.
struct Recorder {
  std::vector<std::string>* log;
  std::string tag;
  void OnEvent(BaseEvent& e) { log->push_back(tag + ":" + e.eventName); }
  void Other(BaseEvent& e) { log->push_back(tag + "!" + e.eventName); }
};

TEST(EventObject, EqualHandlerIsRefusedAndCalledOnce) {
  std::vector<std::string> log;
  Recorder a{&log, "a"};
  EventObject obj("EventObject");
  EXPECT_TRUE(obj.Bind("x", EventObjectHandler(&a, &Recorder::OnEvent)));
  EXPECT_FALSE(obj.Bind("x", EventObjectHandler(&a, &Recorder::OnEvent)));
  // Same object, another method: a different handler.
  EXPECT_TRUE(obj.Bind("x", EventObjectHandler(&a, &Recorder::Other)));
  EXPECT_TRUE(obj.Invoke(BaseEvent("x")));
  EXPECT_EQ(log, (std::vector<std::string>{"a:x", "a!x"}));
}

TEST(EventObject, OneHandlerTwoNamesAndSender) {
  std::vector<std::string> log;
  std::vector<IEventObject*> senders;
  EventObject obj("EventObject");
  EventObjectHandler h(&obj, "h", [&](BaseEvent& e) {
    log.push_back(e.eventName);
    // The cast must name the interface pointer exactly, since std::any does not convert from one
    // pointer type to another.
    senders.push_back(std::any_cast<IEventObject*>(e.sender));
  });
  EXPECT_TRUE(obj.Bind("a", h));
  EXPECT_TRUE(obj.Bind("b", h));
  obj.Invoke(BaseEvent("a"));
  obj.Invoke(BaseEvent("b"));
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(senders.size(), 2u);
  EXPECT_EQ(senders[0], &obj);

  // The global bus leaves sender as the raiser built it.
  int globalCalls = 0;
  std::any seen;
  EventObjectHandler g([&](BaseEvent& e) {
    ++globalCalls;
    seen = e.sender;
  });
  GlobalEventSystem::Bind("ga", g);
  GlobalEventSystem::Bind("gb", g);
  // The event is a named object here so that its sender can be set before the raise.
  BaseEvent ea("ga");
  ea.sender = 42;
  GlobalEventSystem::Invoke(ea);
  EXPECT_EQ(std::any_cast<int>(seen), 42);
  GlobalEventSystem::Invoke(BaseEvent("gb"));
  // The second event was built without a sender, and the handler overwrote the 42 with that empty
  // value.
  EXPECT_FALSE(seen.has_value());
  EXPECT_EQ(globalCalls, 2);
  GlobalEventSystem::UnBind("ga", g);
  GlobalEventSystem::UnBind("gb", g);
}

TEST(EventObject, UnbindingLastHandlerDiffersBetweenTables) {
  std::vector<std::string> log;
  Recorder a{&log, "a"};
  EventObject obj("EventObject");
  obj.Bind("x", EventObjectHandler(&a, &Recorder::OnEvent));
  // A handler made afresh for the same method and object unbinds the earlier one.
  EXPECT_TRUE(obj.UnBind("x", EventObjectHandler(&a, &Recorder::OnEvent)));
  EXPECT_FALSE(obj.UnBind("x", EventObjectHandler(&a, &Recorder::OnEvent)));
  // The name stays known with an empty handler list, so the raise below returns true although
  // nobody is called. The global table forgets the name with its last handler, and its raise
  // returns false.
  EXPECT_TRUE(obj.HasEvent("x"));
  EXPECT_TRUE(obj.Invoke(BaseEvent("x")));
  EXPECT_TRUE(log.empty());

  GlobalEventSystem::Bind("gx", EventObjectHandler(&a, &Recorder::OnEvent));
  EXPECT_TRUE(GlobalEventSystem::HasEvent("gx"));
  EXPECT_TRUE(GlobalEventSystem::UnBind("gx", EventObjectHandler(&a, &Recorder::OnEvent)));
  EXPECT_FALSE(GlobalEventSystem::HasEvent("gx"));
  EXPECT_FALSE(GlobalEventSystem::HasEvent(BaseEvent("gx")));
  EXPECT_FALSE(GlobalEventSystem::Invoke(BaseEvent("gx")));
}

// With no entry for the name, Invoke returns false and does not stamp the sender. Unbinding from
// such a name is refused as well.
TEST(EventObject, NeverBoundNameLeavesSenderUntouched) {
  EventObject obj("EventObject");
  BaseEvent e("nothing", 3);
  EXPECT_FALSE(obj.Invoke(e));
  EXPECT_FALSE(e.sender.has_value());
  EXPECT_FALSE(obj.HasEvent("nothing"));
  EXPECT_FALSE(obj.UnBind("nothing", EventObjectHandler([](BaseEvent&) {})));
}

TEST(EventObject, DispatchRunsOverACopy) {
  std::vector<std::string> log;
  EventObject obj("EventObject");
  EventObjectHandler later(&obj, "later", [&](BaseEvent&) { log.push_back("later"); });
  EventObjectHandler added(&obj, "added", [&](BaseEvent&) { log.push_back("added"); });
  // Changes both the table and the event while the raise is running. The table change waits for
  // the next raise, but the parameter change reaches the following handlers at once because they
  // share one event.
  EventObjectHandler first(&obj, "first", [&](BaseEvent& e) {
    log.push_back("first");
    obj.UnBind("x", later);
    obj.Bind("x", added);
    e.parameters = std::string("changed");
  });
  // Dereferences the parameter without a check, so it has to be bound after first, which puts a
  // string there. The second raise below carries no parameter and relies on that.
  EventObjectHandler reader(&obj, "reader", [&](BaseEvent& e) { log.push_back(*e.ParameterAs<std::string>()); });
  obj.Bind("x", first);
  obj.Bind("x", reader);
  obj.Bind("x", later);
  obj.Invoke(BaseEvent("x", std::string("orig")));
  // The unbound handler still runs in this raise, the bound one waits for the next.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "changed", "later"}));
  log.clear();
  // The table now holds first, reader and added. Removing later again has no effect and added is
  // refused as already bound, so it is logged once.
  obj.Invoke(BaseEvent("x"));
  EXPECT_EQ(log, (std::vector<std::string>{"first", "changed", "added"}));
}

TEST(GlobalEventSystem, NestedRaiseResumesOuterDispatch) {
  std::vector<std::string> log;
  EventObjectHandler inner([&](BaseEvent&) { log.push_back("inner"); });
  EventObjectHandler outer1([&](BaseEvent&) {
    log.push_back("outer1");
    GlobalEventSystem::Invoke(BaseEvent("n.inner"));
  });
  EventObjectHandler outer2([&](BaseEvent&) { log.push_back("outer2"); });
  // Unbinding every handler of the raised name mid-dispatch drops the entry but not the raise.
  EventObjectHandler dropper([&](BaseEvent&) {
    log.push_back("dropper");
    GlobalEventSystem::UnBind("n.outer", outer1);
    GlobalEventSystem::UnBind("n.outer", outer2);
  });
  GlobalEventSystem::Bind("n.inner", inner);
  GlobalEventSystem::Bind("n.outer", outer1);
  GlobalEventSystem::Bind("n.outer", inner);
  GlobalEventSystem::Bind("n.outer", outer2);
  GlobalEventSystem::Bind("n.outer", dropper);
  GlobalEventSystem::Bind("n.outer", outer2);  // refused: equal to the bound copy
  // outer1 raises "n.inner" and gets its "inner" logged before the outer raise goes on. The second
  // "inner" is the same handler bound to "n.outer" itself.
  EXPECT_TRUE(GlobalEventSystem::Invoke(BaseEvent("n.outer")));
  EXPECT_EQ(log, (std::vector<std::string>{"outer1", "inner", "inner", "outer2", "dropper"}));
  // dropper has already removed outer1 and outer2. The remaining handlers capture the local log
  // and must leave the global table before it goes out of scope.
  GlobalEventSystem::UnBind("n.outer", inner);
  GlobalEventSystem::UnBind("n.outer", dropper);
  GlobalEventSystem::UnBind("n.inner", inner);
  EXPECT_FALSE(GlobalEventSystem::HasEvent("n.outer"));
}

// Dispose drops the names themselves, unlike unbinding the last handler, so both the lookup and
// the raise report false.
TEST(EventObject, DisposeEmptiesTheTable) {
  int calls = 0;
  EventObject obj("EventObject");
  obj.Bind("x", EventObjectHandler([&](BaseEvent&) { ++calls; }));
  obj.Dispose();
  EXPECT_FALSE(obj.HasEvent("x"));
  EXPECT_FALSE(obj.Invoke(BaseEvent("x")));
  EXPECT_EQ(calls, 0);
}

// A manager whose Init reaches itself again, directly and through a second manager.
struct ReentrantManager;
// Init is only declared here because ReentrantManager is still an incomplete type. Its body
// follows once both managers are defined.
struct HelperManager : Rindle::Core::Singleton<HelperManager> {
  ReentrantManager* seen = nullptr;
  void Init() override;
};
// constructed is static and would reveal a second object, while inits belongs to the instance and
// would reveal a repeated Init.
struct ReentrantManager : Rindle::Core::Singleton<ReentrantManager> {
  static inline int constructed = 0;
  int inits = 0;
  ReentrantManager* selfSeen = nullptr;
  ReentrantManager() { ++constructed; }
  void Init() override {
    ++inits;
    // Asks for the instance while its own Init is running. If the pointer were stored only after
    // Init, this call would build another manager and recurse.
    selfSeen = Instance();
    HelperManager::Instance();
  }
};
// Runs while ReentrantManager::Init is still on the stack, so it checks the same rule through a
// second manager.
void HelperManager::Init() { seen = ReentrantManager::Instance(); }

TEST(Singleton, PublishedBeforeInit) {
  ReentrantManager* m = ReentrantManager::Instance();
  EXPECT_EQ(ReentrantManager::Instance(), m);
  EXPECT_EQ(ReentrantManager::constructed, 1);
  EXPECT_EQ(m->inits, 1);
  EXPECT_EQ(m->selfSeen, m);
  EXPECT_EQ(HelperManager::Instance()->seen, m);
  EXPECT_EQ(m->Name(), "EventObject");
}

}  // namespace
