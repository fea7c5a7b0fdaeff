/*
 * Checks the listener list of NuboEvent: order, removal, dead targets and changes made while a
 * raise is running. A listener pairs a target with a method or name, and that pair is what removal
 * compares. Unlike the EventObject table, the list accepts duplicates and a raise walks the live
 * list, so edits by a listener take effect at once. Most tests collect tags in a log and compare
 * the order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scripts/Core/BaseScript.h"
#include "Scripts/Core/NuboEvent.h"
#include "engine/log/Log.h"

using Rindle::NuboAction;
using Rindle::NuboEvent;
using Rindle::NuboTarget;

namespace {

// The log is shared and not owned; the tag shows which listener ran.
struct Listener {
  std::vector<std::string>* log;
  std::string tag;
  void OnRaise() { log->push_back(tag); }
  void OnValue(int v) { log->push_back(tag + std::to_string(v)); }
};

// Gives the dead target test a listener whose lifetime is tracked through BaseScript, although it
// is registered by raw pointer.
struct Script : Rindle::BaseScript {
  std::vector<std::string>* log;
  explicit Script(std::vector<std::string>* l) : log(l) {}
  void OnRaise() { log->push_back("script"); }
  void OnDestroy() override {}
};

TEST(NuboEvent, OrderAndDuplicates) {
  std::vector<std::string> log;
  Listener a{&log, "A"}, b{&log, "B"}, c{&log, "C"};
  NuboEvent<> e;
  e.AddListener({&a, &Listener::OnRaise});
  e.AddListener({&b, &Listener::OnRaise});
  e.AddListener({&c, &Listener::OnRaise});
  e.AddListener({&a, &Listener::OnRaise});
  EXPECT_EQ(e.MethoCount(), 4);
  e.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C", "A"}));
  // A listener made afresh removes the first entry for the same object and method only.
  e.RemoveListener({&a, &Listener::OnRaise});
  log.clear();
  e.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"B", "C", "A"}));
  e.RemoveAllListeners();
  e.Invoke();
  EXPECT_EQ(e.MethoCount(), 0);
}

TEST(NuboEvent, ArgumentsReachEveryListener) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  NuboEvent<int> e;
  e.AddListener({&a, &Listener::OnValue});
  e.AddListener({&b, &Listener::OnValue});
  e.Invoke(7);
  EXPECT_EQ(log, (std::vector<std::string>{"a7", "b7"}));

  // A record passed by reference is shared: a change by one listener is seen by the next.
  struct Info { int n = 0; };
  // The first parameter is a reference type, so both listeners work on the caller's record. n goes
  // from 0 to 5 before the second one reads it; a copy would have left 0.
  NuboEvent<Info&, int> two;
  int seen = -1;
  two.AddListener([](Info& i, int add) { i.n += add; });
  two.AddListener([&](Info& i, int) { seen = i.n; });
  Info info;
  two.Invoke(info, 5);
  EXPECT_EQ(seen, 5);
}

TEST(NuboEvent, DeadTargetsArePrunedNotCalled) {
  std::vector<std::string> log;
  Listener keep{&log, "keep"};
  NuboEvent<> e;
  // The five listeners differ in how their target is known: a script, no target, a shared pointer,
  // a custom description and a plain pointer.
  auto script = std::make_unique<Script>(&log);
  e.AddListener({script.get(), &Script::OnRaise});
  e.AddListener(NuboAction<>::Static("static", [&] { log.push_back("static"); }));
  auto shared = std::make_shared<Listener>(Listener{&log, "shared"});
  e.AddListener({shared, "OnRaise", [&] { log.push_back("shared"); }});
  // The target object is alive, but its description gives "null", and the event treats it as dead.
  e.AddListener({NuboTarget::Custom(&keep, 1, [] { return std::string("null"); }), "custom", [&] { log.push_back("custom"); }});
  e.AddListener({&keep, &Listener::OnRaise});
  // Adding does not filter, so all five are counted until the raise removes four.
  EXPECT_EQ(e.MethoCount(), 5);
  script.reset();
  shared.reset();
  e.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"keep"}));
  EXPECT_EQ(e.MethoCount(), 1);
}

TEST(NuboEvent, LiveListDuringRaise) {
  std::vector<std::string> log;
  NuboEvent<> e;
  Listener d{&log, "D"};
  int self = 0;
  NuboAction<> a(&self, "A", [&] {
    log.push_back("A");
    // The removal matches on the target and the name "A"; the empty body of the fresh listener
    // plays no part.
    e.RemoveListener({&self, "A", [] {}});
  });
  // Lets C add D only once, otherwise the second raise would add another D.
  bool addD = true;
  e.AddListener(a);
  e.AddListener({&log, "B", [&] { log.push_back("B"); }});
  e.AddListener({&log, "C", [&] {
                   log.push_back("C");
                   if (addD) e.AddListener({&d, &Listener::OnRaise});
                   addD = false;
                 }});
  // Position 0 runs A and the list shrinks to B, C. Position 1 is then C, which appends D, and
  // position 2 runs D.
  e.Invoke();
  // A removed itself, so B moved into its place and missed the raise; D, added during the
  // raise, runs in it.
  EXPECT_EQ(log, (std::vector<std::string>{"A", "C", "D"}));
  log.clear();
  e.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"B", "C", "D"}));

  // RemoveAllListeners during a raise ends it after the current listener.
  NuboEvent<> f;
  log.clear();
  f.AddListener({&log, "x", [&] {
                   log.push_back("x");
                   f.RemoveAllListeners();
                 }});
  f.AddListener({&log, "y", [&] { log.push_back("y"); }});
  f.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"x"}));
}

// The first listener destroys the event that is calling it, so the raise must stop without reading
// the list again. The second listener staying at 0 calls shows that it does.
TEST(NuboEvent, OwnerDestroyedByListenerEndsRaise) {
  auto e = std::make_unique<NuboEvent<>>();
  int after = 0;
  e->AddListener([&] { e.reset(); });
  e->AddListener([&] { ++after; });
  e->Invoke();
  EXPECT_EQ(after, 0);
}

TEST(NuboEvent, BareCallableRemovedOnlyByItsCopies) {
  int calls = 0;
  NuboEvent<> e;
  NuboAction<> l([&] { ++calls; });
  e.AddListener(l);
  // A lambda with the same text but made separately is a different listener, so this removes
  // nothing and the raise below still counts.
  e.RemoveListener(NuboAction<>([&] { ++calls; }));
  e.Invoke();
  EXPECT_EQ(calls, 1);
  e.RemoveListener(l);
  e.Invoke();
  EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {
TEST(NuboEvent, PrintWritesEachTarget) {
  std::vector<std::string> lines;
  int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view m) { lines.emplace_back(m); });
  NuboConsole::SetloggerEnable(true);
  Rindle::NuboEvent<int> e;
  int x = 0;
  // The text after the prefix comes from the target's description. A static listener has no
  // target, so its line ends after "actions".
  e.AddListener({NuboTarget::Plain(&x, "Owner"), "m", [](int) {}});
  e.AddListener(NuboAction<int>::Static("s", [](int) {}));
  e.Print();
  engine::Log::RemoveSink(sink);
  EXPECT_EQ(lines, (std::vector<std::string>{NuboConsole::LogPrefix + "actionsOwner", NuboConsole::LogPrefix + "actions"}));
}
}  // namespace

#include "Scripts/Core/EventObject.h"

namespace {
struct BaseListener {
  int calls = 0;
  void OnRaise() { ++calls; }
  void OnNamed(Rindle::Core::BaseEvent&) { ++calls; }
};
struct DerivedListener : BaseListener {};

// Naming an inherited method through the derived class gives a pointer to a member of
// BaseListener, so both spellings compare equal. The removal therefore works and calls stays at 1,
// and the table refuses the second binding.
TEST(NuboEvent, InheritedMethodsMatchThroughEitherPointer) {
  DerivedListener d;
  NuboEvent<> e;
  e.AddListener({&d, &BaseListener::OnRaise});
  e.Invoke();
  e.RemoveListener({&d, &DerivedListener::OnRaise});
  e.Invoke();
  EXPECT_EQ(d.calls, 1);
  Rindle::Core::EventObject table("EventObject");
  EXPECT_TRUE(table.Bind("x", Rindle::Core::EventObjectHandler(&d, &BaseListener::OnNamed)));
  EXPECT_FALSE(table.Bind("x", Rindle::Core::EventObjectHandler(&d, &DerivedListener::OnNamed)));
}
}  // namespace
