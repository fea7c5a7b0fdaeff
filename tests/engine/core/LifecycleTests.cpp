/*
 * Pins down the order in which behaviour hooks run and the moment at which objects really go away.
 * Hooks append strings such as "A.Awake" to one shared event list, and Take() hands over what was
 * collected and leaves the list empty, so a comparison covers only the steps since the previous
 * Take(). Frame() runs one turn of the loop, where pending Start calls come before the Update
 * calls and LateUpdate follows. Lifetime is watched through Ref handles, which read as null once
 * the object is freed: Destroy keeps them valid until the frame ends, DestroyImmediate does not.
 */
#include <sstream>

#include "KernelFixture.h"

namespace engine::test {
namespace {

class LifecycleTest : public KernelTest {};

TEST_F(LifecycleTest, HooksRunInFrameOrderAcrossALifetime) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (Strings{"A.Awake", "A.OnEnable"}));  // inside AddComponent
  // Start is held back from AddComponent to the next frame, where it runs just before the first
  // Update.
  Frame();
  EXPECT_EQ(Take(), (Strings{"A.Start", "A.Update", "A.LateUpdate"}));
  Frame();
  EXPECT_EQ(Take(), (Strings{"A.Update", "A.LateUpdate"}));
  go->SetActive(false);
  EXPECT_EQ(Take(), (Strings{"A.OnDisable"}));
  Frame();
  EXPECT_TRUE(Take().empty());
  go->SetActive(true);
  EXPECT_EQ(Take(), (Strings{"A.OnEnable"}));  // no second Awake or Start
  Frame();
  EXPECT_EQ(Take(), (Strings{"A.Update", "A.LateUpdate"}));
  // The object is still active here, so OnDisable has to come before OnDestroy, and both run
  // inside the call rather than at the end of the frame.
  Object::Destroy(go);
  EXPECT_EQ(Take(), (Strings{"A.OnDisable", "A.OnDestroy"}));
  Frame();
  EXPECT_TRUE(Take().empty());
}

// Spawns one object from its first Update.
class Spawner : public Behaviour {
 protected:
  void Update() override {
    Events().push_back("Spawner.Update");
    // Set before the child is created and never cleared, so later frames add no second Child and
    // the exact event lists in the test stay valid.
    if (!m_done) {
      m_done = true;
      GameObject::Create("Child")->AddComponent<Recorder>();
    }
  }
  bool m_done = false;
};

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  GameObject::Create("S")->AddComponent<Spawner>();
  Frame();
  // Created inside Update: woken at once, but no Update or LateUpdate before its Start.
  EXPECT_EQ(Take(), (Strings{"Spawner.Update", "Child.Awake", "Child.OnEnable"}));
  Frame();
  // Child.Start comes ahead of Spawner.Update although the spawner is older: pending Starts are
  // finished before the first Update of the frame. The Updates then go in creation order.
  EXPECT_EQ(Take(), (Strings{"Child.Start", "Spawner.Update", "Child.Update", "Child.LateUpdate"}));
}

TEST_F(LifecycleTest, StartRunsInCreationOrderEvenWhenEnabledInAnotherOrder) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  // With A inactive, adding its recorder wakes nothing yet. The hooks of A run at the later
  // SetActive(true), after those of B, which makes enable order B, A while creation order stays A,
  // B.
  a->SetActive(false);
  a->AddComponent<Recorder>();  // created first, enabled second
  b->AddComponent<Recorder>();
  a->SetActive(true);
  // Drops the Awake and OnEnable entries, so that index 0 below is the first event of the frame.
  Take();
  Frame();
  Strings events = Take();
  // A fatal check, because the two lines below index into the list and would read past its end if
  // fewer events had arrived.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0], "A.Start");
  EXPECT_EQ(events[1], "B.Start");
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  // The child's own flag stays true and only its parent is off. That is why activeSelf and
  // activeInHierarchy differ below, and why waking depends on the second one.
  GameObject* child = GameObject::Create("C", parent->transform());
  child->AddComponent<Recorder>();
  Frame();
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  // Switching on the parent is enough to wake the child, since the child's own flag was never
  // cleared. The hooks run inside this call, without a frame in between.
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Strings{"C.Awake", "C.OnEnable"}));
  // Destroying something that never woke runs no hook.
  GameObject* sleeper = GameObject::Create("Z");
  sleeper->SetActive(false);
  sleeper->AddComponent<Recorder>();
  Object::Destroy(sleeper);
  EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DisabledBeforeFirstFrameStartsWhenEnabledAgain) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  // Disabling before any frame has run leaves Start owed but not due. Two idle frames must neither
  // run it nor forget it; it comes in the first frame after the behaviour is enabled again.
  r->SetEnabled(false);
  EXPECT_EQ(Take(), (Strings{"A.Awake", "A.OnEnable", "A.OnDisable"}));
  Frames(2);
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  r->SetEnabled(true);  // no change, no hook
  EXPECT_EQ(Take(), (Strings{"A.OnEnable"}));
  Frame();
  EXPECT_EQ(Take(), (Strings{"A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ParentActivationReachesEveryActiveDescendantInOrder) {
  GameObject* root = GameObject::Create("R");
  GameObject* a = GameObject::Create("A", root->transform());
  GameObject* a1 = GameObject::Create("A1", a->transform());
  GameObject* b = GameObject::Create("B", root->transform());
  for (GameObject* g : {root, a, a1, b}) g->AddComponent<Recorder>();
  // B is switched off by its own flag, so toggling the root must pass it by in both directions. It
  // later serves as the inactive parent for A.
  b->SetActive(false);
  Take();
  root->SetActive(false);
  // Parents come before their children and a whole branch is finished before the next sibling: R,
  // A, A1. B is missing because it was already disabled.
  EXPECT_EQ(Take(), (Strings{"R.OnDisable", "A.OnDisable", "A1.OnDisable"}));
  root->SetActive(true);
  EXPECT_EQ(Take(), (Strings{"R.OnEnable", "A.OnEnable", "A1.OnEnable"}));
  // Re-parenting under an inactive parent deactivates, back under an active one reactivates.
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(Take(), (Strings{"A.OnDisable", "A1.OnDisable"}));
  // A null parent turns A into a root. With no inactive ancestor left, A and A1 are enabled again
  // inside the call.
  a->transform()->SetParent(nullptr);
  EXPECT_EQ(Take(), (Strings{"A.OnEnable", "A1.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyRunsHooksAtOnceChildrenFirstAndFreesAfterTheFrame) {
  GameObject* root = GameObject::Create("R");
  GameObject* child = GameObject::Create("C", root->transform());
  GameObject* leaf = GameObject::Create("L", child->transform());
  for (GameObject* g : {root, child, leaf}) g->AddComponent<Recorder>();
  Frame();
  Take();
  // The handles are taken before Destroy so that they can show when the memory goes. The leaf is
  // watched too, since only the root is passed to Destroy.
  Ref<GameObject> rootRef = root, leafRef = leaf;
  Object::Destroy(root);
  // Two walks in opposite directions: OnDisable runs from the root down, and only when that is
  // complete does OnDestroy run from the leaf up. A parent therefore still exists, unnotified,
  // while its children get OnDestroy.
  EXPECT_EQ(Take(), (Strings{"R.OnDisable", "C.OnDisable", "L.OnDisable", "L.OnDestroy", "C.OnDestroy",
                             "R.OnDestroy"}));
  // Still usable for the rest of this call.
  EXPECT_TRUE(rootRef);
  EXPECT_EQ(root->name(), "R");
  EXPECT_EQ(root->transform()->GetChild(0)->name(), "C");
  root->SetName("Renamed");
  EXPECT_TRUE(root->isDestroying());
  EXPECT_EQ(GameObject::Find("Renamed"), nullptr);  // finds skip it
  Object::Destroy(root);                            // a second Destroy changes nothing
  EXPECT_TRUE(Take().empty());
  Frame();
  EXPECT_TRUE(Take().empty());  // no Update for a destroyed object
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(leafRef);  // children went with it
  EXPECT_TRUE(rootRef == nullptr);
}

TEST_F(LifecycleTest, DestroyingWhatIsAlreadyMarkedKeepsItUntilTheEndOfTheFrame) {
  // A room tears down a tree whose pieces were thrown away earlier in the same frame.
  GameObject* root = GameObject::Create("R");
  GameObject* child = GameObject::Create("C", root->transform());
  // A component alone on its own object, to check that repeated Destroy calls on a component
  // follow the same rule as those on an object.
  auto* r = GameObject::Create("Solo")->AddComponent<Recorder>();
  Ref<GameObject> rootRef = root, childRef = child;
  Ref<Recorder> rRef = r;
  Object::Destroy(root);
  Object::Destroy(child);  // marked with its parent
  Object::Destroy(root);
  Object::Destroy(r);
  Object::Destroy(r);
  EXPECT_TRUE(rootRef && childRef && rRef);
  // The marked child stays attached to its marked parent, so code later in the same frame can
  // still walk the tree.
  EXPECT_EQ(child->transform()->parent(), root->transform());
  EXPECT_EQ(r->label(), "Solo");
  Frame();
  EXPECT_FALSE(rootRef || childRef || rRef);
  // DestroyImmediate still frees a marked object at once.
  GameObject* late = GameObject::Create("Late");
  Ref<GameObject> lateRef = late;
  Object::Destroy(late);
  Object::DestroyImmediate(late);
  EXPECT_FALSE(lateRef);
  // Late was marked by Destroy and then freed early. The frame has to finish without touching it
  // again.
  Frame();
}

TEST_F(LifecycleTest, DestroyImmediateFreesAtOnceAndDestroyingAComponentKeepsTheObject) {
  GameObject* go = GameObject::Create("A");
  auto* r = go->AddComponent<Recorder>();
  Ref<Recorder> rRef = r;
  Take();
  Object::Destroy(r);
  EXPECT_EQ(Take(), (Strings{"A.OnDisable", "A.OnDestroy"}));
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);  // gone for lookups at once
  EXPECT_TRUE(rRef);
  Frame();
  EXPECT_FALSE(rRef);
  // The one component left is the transform, which belongs to the object for its whole life and is
  // refused by the Destroy below.
  EXPECT_EQ(go->componentCount(), 1);
  Ref<GameObject> goRef = go;
  Object::Destroy(go->transform());  // refused: logged, nothing happens
  EXPECT_TRUE(goRef);
  EXPECT_TRUE(Logged("cannot be destroyed"));
  Object::DestroyImmediate(go);
  EXPECT_FALSE(goRef);
}

// Fails in each Update, so the test can tell whether one broken behaviour stops the others or ends
// the loop.
class Thrower : public Behaviour {
 protected:
  void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ThrowingHookIsLoggedWithItsPathAndTheLoopGoesOn) {
  GameObject* parent = GameObject::Create("Canvas");
  // Created before Good, so its exception comes before Good's turn in the pass. Good.Update in
  // both frames shows that the pass carried on, and that a second failure changes nothing.
  GameObject::Create("Bad", parent->transform())->AddComponent<Thrower>();
  GameObject::Create("Good")->AddComponent<Recorder>();
  Take();
  Frames(2);
  EXPECT_EQ(Take(), (Strings{"Good.Start", "Good.Update", "Good.LateUpdate", "Good.Update", "Good.LateUpdate"}));
  EXPECT_TRUE(Logged("Update of Canvas/Bad"));
  EXPECT_TRUE(Logged("boom"));
}

TEST_F(LifecycleTest, NullHandleDereferenceIsCaughtLikeAnyHookFailure) {
  struct Holder : Behaviour {
    Ref<GameObject> target;
    // The handle is empty by the time this runs, so the arrow operator throws before SetActive is
    // reached. The loop logs that exception under the hook name and object path, as it does for
    // other exceptions.
    void Update() override { target->SetActive(false); }
  };
  GameObject* victim = GameObject::Create("Victim");
  auto* h = GameObject::Create("Holder")->AddComponent<Holder>();
  h->target = victim;
  // Freed at once rather than at the end of the frame, because a merely marked object would still
  // be reachable through the handle during Update.
  Object::DestroyImmediate(victim);
  Frame();
  EXPECT_TRUE(Logged("Update of Holder"));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Recorder>();
  Ref<GameObject> ref = go;
  // The delay is counted in game time. Alive after 29 frames and gone after 32 means the test
  // needs a frame step between about 0.0156 s (0.5 / 32) and 0.0172 s (0.5 / 29).
  Object::Destroy(go, 0.5f);
  Frames(29);
  EXPECT_TRUE(ref);
  Frames(3);
  EXPECT_FALSE(ref);
}

// Routines hosted on a behaviour end with its object's activity and life.
Coroutine Ticker(int* ticks) {
  for (;;) {
    // Counted before the wait, so the step taken inside StartCoroutine already adds one. The
    // routine keeps only the pointer, so the counter must outlive it.
    ++*ticks;
    co_await NextFrame{};
  }
}

TEST_F(LifecycleTest, RoutinesStopWhenTheHostIsDeactivatedOrDestroyed) {
  GameObject* go = GameObject::Create("Host");
  auto* host = go->AddComponent<Recorder>();
  int ticks = 0;
  Coroutine c = host->StartCoroutine(Ticker(&ticks));
  EXPECT_EQ(ticks, 1);  // first step inside the call
  Frames(2);
  // One tick from the start call plus one for each of the two frames.
  EXPECT_EQ(ticks, 3);
  host->SetEnabled(false);  // disabling the behaviour alone keeps them
  Frame();
  EXPECT_EQ(ticks, 4);
  host->SetEnabled(true);
  // Deactivating the object ends the routine for good, unlike disabling the behaviour. The handle
  // reports done inside the call, and the count stays at 4.
  go->SetActive(false);
  EXPECT_TRUE(c.isDone());
  Frames(2);
  EXPECT_EQ(ticks, 4);
  // Refused on an inactive object, like the engine it mirrors.
  EXPECT_FALSE(host->StartCoroutine(Ticker(&ticks)));
  go->SetActive(true);
  // A new routine is needed after reactivation, as the old one does not resume. Its first step
  // moves the count from 4 to 5.
  Coroutine again = host->StartCoroutine(Ticker(&ticks));
  EXPECT_EQ(ticks, 5);
  Object::Destroy(go);
  EXPECT_TRUE(again.isDone());
}

// Frees another object in the middle of the update pass.
class Killer : public Behaviour {
 public:
  // A handle rather than a raw pointer: it turns null after the first kill, so the test in Update
  // fails from the second frame on and nothing is freed twice.
  Ref<GameObject> victim;

 protected:
  void Update() override {
    Events().push_back("Killer.Update");
    if (victim) Object::DestroyImmediate(victim.get());
  }
};

TEST_F(LifecycleTest, ObjectsFreedDuringTheUpdatePassAreSkippedSafely) {
  // The killer is created first so that its Update comes before the victim's in the same pass. In
  // the other order the victim would have had its turn already.
  auto* killer = GameObject::Create("K")->AddComponent<Killer>();
  GameObject* victim = GameObject::Create("V");
  victim->AddComponent<Recorder>();
  killer->victim = victim;
  Frame();
  // The victim started this frame, but is gone before its turn in Update.
  EXPECT_EQ(Take(), (Strings{"V.Awake", "V.OnEnable", "V.Start", "Killer.Update", "V.OnDisable", "V.OnDestroy"}));
  Frame();
  EXPECT_EQ(Take(), (Strings{"Killer.Update"}));
}

// Turns its own object off as soon as it is enabled.
class Shy : public Behaviour {
 protected:
  // Switching off from inside the hook makes OnDisable run nested within OnEnable. The event is
  // pushed first, otherwise the log would show the two hooks in reverse.
  void OnEnable() override {
    Events().push_back(gameObject()->name() + ".Shy.OnEnable");
    gameObject()->SetActive(false);
  }
  void OnDisable() override { Events().push_back(gameObject()->name() + ".Shy.OnDisable"); }
};

TEST_F(LifecycleTest, ActivityChangedFromInsideAnEnableHookSettlesConsistently) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  parent->AddComponent<Shy>();
  GameObject* child = GameObject::Create("C", parent->transform());
  child->AddComponent<Recorder>();
  // The activation is undone by Shy while it is still on its way down. The walk must notice that
  // the parent is inactive again before reaching C, or C would wake under an inactive parent.
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Strings{"P.Shy.OnEnable", "P.Shy.OnDisable"}));  // the child never woke
  EXPECT_FALSE(parent->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  Frame();
  EXPECT_TRUE(Take().empty());
}

class Pausable : public Behaviour {
 protected:
  void OnApplicationPause(bool paused) override {
    Events().push_back(gameObject()->name() + (paused ? ".paused" : ".resumed"));
  }
  void OnApplicationQuit() override { Events().push_back(gameObject()->name() + ".quit"); }
};

TEST_F(LifecycleTest, ApplicationNoticesReachAwakeBehavioursOnly) {
  GameObject::Create("A")->AddComponent<Pausable>();
  GameObject* asleep = GameObject::Create("B");
  asleep->SetActive(false);
  // Added while B is inactive, so this one has never had Awake and must hear none of the three
  // notices.
  asleep->AddComponent<Pausable>();
  // Notices are delivered inside the call; no frame runs before the events are compared.
  Application::NotifyPause(true);
  Application::NotifyPause(false);
  Application::NotifyQuit();
  EXPECT_EQ(Take(), (Strings{"A.paused", "A.resumed", "A.quit"}));
}

}  // namespace
}  // namespace engine::test
