/*
 * Delivers the hooks of behaviours and frees destroyed objects. Flags on each behaviour record
 * what it has received: Awake comes first, OnEnable queues it for Start, and the update steps call
 * those that are started and enabled. Destroying marks a whole tree and runs its hooks at once,
 * while the memory is normally freed by FlushDestroyed at the end of the frame. A hook may destroy
 * or switch off the very objects being worked on, so the code holds Refs, which turn null when
 * their object dies, and tests them after calls. The lists and queues are shared through
 * TheWorld().
 */
#include <algorithm>

#include "World.h"
#include "engine/log/Log.h"
#include "engine/routine/Coroutine.h"
#include "engine/time/Time.h"

namespace engine {

std::string PathOf(const GameObject* go) {
  if (!go) return "<none>";
  return go->transform()->GetPath();
}

// Takes a Ref because the hook may have destroyed its own behaviour before it threw; the message
// then says "<destroyed object>".
void Lifecycle::ReportException(const Ref<Behaviour>& b, const char* hook, const char* what) {
  std::string where = "<destroyed object>";
  std::string type;
  if (Behaviour* live = b.get()) {
    where = PathOf(live->gameObject());
    type = live->typeName();
  }
  std::string line = std::string("Exception in ") + hook + " of " + where;
  if (!type.empty()) line += " (" + type + ")";
  line += ": ";
  line += what;
  Log::Error(line);
}

void Lifecycle::Awaken(Behaviour* b) {
  if (b->m_awoken) return;
  // Set before the call, so an Awake that leads back here, for instance by switching its object
  // off and on, does not run twice.
  b->m_awoken = true;
  Call(b, "Awake", [b] { b->Awake(); });
}

void Lifecycle::DeliverEnable(Behaviour* b) {
  if (b->m_enableDelivered) return;
  b->m_enableDelivered = true;
  // Queued before OnEnable runs, since that hook may destroy the behaviour. m_startQueued keeps a
  // behaviour that is switched off and on within a frame from being queued twice.
  if (!b->m_started && !b->m_startQueued) {
    b->m_startQueued = true;
    TheWorld().startQueue.emplace_back(b);
  }
  Call(b, "OnEnable", [b] { b->OnEnable(); });
}

// OnDisable goes out just as the counterpart of a delivered OnEnable. Deactivating or destroying
// the object stops the coroutines as well; clearing the enabled flag leaves them running.
void Lifecycle::DeliverDisable(Behaviour* b, bool stopRoutines) {
  if (b->m_enableDelivered) {
    b->m_enableDelivered = false;
    Call(b, "OnDisable", [b] { b->OnDisable(); });
  }
  if (stopRoutines) CoroutineScheduler::StopAllFor(b);
}

void Lifecycle::DeliverDestroy(Behaviour* b) {
  // A behaviour that was never awoken, such as one on an object that was never active, gets no
  // OnDestroy.
  if (!b->m_awoken) return;
  Call(b, "OnDestroy", [b] { b->OnDestroy(); });
}

// Recomputes whether the object is active and passes a change down the tree. It reads the parent's
// stored result, so parents must be up to date before their children. If nothing changed here,
// nothing can have changed below, and it stops.
void Lifecycle::Propagate(GameObject* go) {
  const Transform* parent = go->m_transform->parent();
  bool now = go->m_activeSelf && !go->isDestroying() && !go->m_template && go->m_scene != nullptr &&
             (parent ? parent->gameObject()->m_activeInHierarchy : true);
  if (now == go->m_activeInHierarchy) return;
  // Stored before the hooks run, so they see the new state and a nested SetActive compares against
  // it.
  go->m_activeInHierarchy = now;
  Object::TouchStructure();
  Ref<GameObject> keep(go);
  // Walks by index and reads the size anew because a hook may add components. One added meanwhile
  // has been served by OnAttached, and the flags make the second visit harmless.
  for (std::size_t i = 0; i < go->m_components.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(go->m_components[i].get());
    if (!b || b->isDestroying()) continue;
    if (now) {
      Ref<Behaviour> alive(b);
      Awaken(b);
      // Awake runs even for a disabled behaviour; OnEnable needs the flag. Everything is tested
      // again because Awake may have changed it.
      if (alive && keep && go->m_activeInHierarchy && b->m_enabled && !b->isDestroying()) DeliverEnable(b);
    } else {
      DeliverDisable(b, true);
    }
    // A hook may have destroyed the object or flipped its activity again; the nested call has
    // then brought everything below up to date.
    if (!keep || go->m_activeInHierarchy != now) return;
  }
  // A copy, since hooks may add, move or destroy children while the walk is under way.
  std::vector<Ref<GameObject>> children;
  children.reserve(go->m_transform->children().size());
  for (const auto& c : go->m_transform->children()) children.emplace_back(c.get());
  for (auto& c : children) {
    if (!keep || go->m_activeInHierarchy != now) return;
    if (GameObject* child = c.get()) Propagate(child);
  }
}

void Lifecycle::OnAttached(Component* c) {
  Object::TouchStructure();
  auto* b = dynamic_cast<Behaviour*>(c);
  if (!b) return;
  World& w = TheWorld();
  // Remembered so that OnDetachedBehaviour finds the entry without a search. Behaviours on
  // inactive objects are listed too.
  b->m_listIndex = static_cast<std::uint32_t>(w.behaviours.size());
  w.behaviours.push_back(b);
  GameObject* go = c->gameObject();
  if (!go->m_activeInHierarchy) return;
  Ref<Behaviour> keep(b);
  Ref<GameObject> keepObject(go);
  Awaken(b);
  if (keep && keepObject && go->m_activeInHierarchy && b->m_enabled && !b->isDestroying()) DeliverEnable(b);
}

void Lifecycle::OnDetachedBehaviour(Behaviour* b) {
  Object::TouchStructure();
  World& w = TheWorld();
  if (b->m_listIndex < w.behaviours.size() && w.behaviours[b->m_listIndex] == b) {
    // The slot is emptied, not erased, because RunUpdate or RunLateUpdate may be walking the list
    // by index. FlushDestroyed closes the holes later.
    w.behaviours[b->m_listIndex] = nullptr;
    ++w.behaviourHoles;
  }
}

void Lifecycle::SetEnabled(Behaviour* b, bool enabled) {
  if (b->m_enabled == enabled) return;
  b->m_enabled = enabled;
  Object::TouchStructure();
  GameObject* go = b->gameObject();
  if (!go || !go->m_activeInHierarchy || b->isDestroying()) return;
  if (enabled) {
    Ref<Behaviour> alive(b);
    // Normally done already when the object became active. It matters when a sibling's Awake
    // enables this behaviour before its own turn: Awake must still come before OnEnable.
    Awaken(b);
    if (alive && b->m_enabled && !b->isDestroying() && go->m_activeInHierarchy) DeliverEnable(b);
  } else {
    DeliverDisable(b, false);
  }
}

namespace {

void CollectPreorder(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (const auto& c : go->transform()->children()) CollectPreorder(c.get(), out);
}

}  // namespace

// Takes a tree through marking, OnDisable, OnDestroy and freeing. For A with children B and C, and
// D below B, the list is A, B, D, C: OnDisable follows that order and OnDestroy the reverse, C, D,
// B, A.
void Lifecycle::DestroyGameObject(GameObject* go, bool immediate) {
  if (go->m_template) {
    if (immediate) {
      // Freeing a loaded template is the asset cache's business; refuse like any asset.
      Log::Warning("DestroyImmediate: '" + go->name() + "' is a template asset; ignored");
    } else {
      Log::Warning("Destroy: '" + go->name() + "' is a template asset; ignored");
    }
    return;
  }
  // The hooks run once, at the first request. A later immediate request goes straight to freeing,
  // and FlushDestroyed then finds a null Ref in its queue and skips it.
  if (!go->isDestroying()) {
    std::vector<GameObject*> tree;
    CollectPreorder(go, tree);
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
    // The whole tree is marked before the first hook runs, so a hook sees its relatives as being
    // destroyed too and cannot start coroutines on them.
    for (GameObject* o : tree) {
      o->MarkDestroying();
      for (auto& c : o->m_components) c->MarkDestroying();
    }
    // Disable first (parents before children, as a deactivation), then the destroy hooks from
    // the leaves up.
    for (std::size_t i = 0; i < refs.size(); ++i) {
      GameObject* o = refs[i].get();
      if (!o) continue;
      bool wasActive = o->m_activeInHierarchy;
      o->m_activeInHierarchy = false;
      if (!wasActive) continue;
      for (std::size_t k = 0; k < o->m_components.size(); ++k) {
        if (auto* b = dynamic_cast<Behaviour*>(o->m_components[k].get())) DeliverDisable(b, true);
        if (!refs[i]) break;
      }
    }
    for (std::size_t i = refs.size(); i-- > 0;) {
      GameObject* o = refs[i].get();
      if (!o) continue;
      for (std::size_t k = 0; k < o->m_components.size(); ++k) {
        if (auto* b = dynamic_cast<Behaviour*>(o->m_components[k].get())) {
          // Covers behaviours on objects that were already inactive, which the loop above skipped.
          CoroutineScheduler::StopAllFor(b);
          DeliverDestroy(b);
        }
        if (!refs[i]) break;
      }
    }
    if (!immediate) {
      // Just the root is queued; its descendants are freed with it through ownership.
      TheWorld().destroyQueue.emplace_back(go);
      return;
    }
    if (!refs[0]) return;  // a destroy hook already freed it
  } else if (!immediate) {
    // Already marked (by itself or with an ancestor): it is freed with the frame's other
    // destroyed objects, so code that is still using it in this frame stays safe.
    return;
  }
  // Free now. Detach returns the owning pointer; dropping it frees the tree.
  SceneAccess::Detach(go).reset();
}

void Lifecycle::DestroyComponent(Component* c, bool immediate) {
  if (dynamic_cast<Transform*>(c)) {
    Log::Error("Destroy: the Transform of '" + c->name() + "' cannot be destroyed; destroy the GameObject");
    return;
  }
  GameObject* go = c->gameObject();
  if (go && go->m_template) {
    Log::Warning("Destroy: a component of the template asset '" + go->name() + "'; ignored");
    return;
  }
  Ref<Component> keep(c);
  if (!c->isDestroying()) {
    c->MarkDestroying();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
      DeliverDisable(b, true);
      if (keep) DeliverDestroy(b);
    }
    if (!keep) return;
    if (!immediate) {
      TheWorld().destroyQueue.emplace_back(c);
      return;
    }
  } else if (!immediate) {
    return;  // already marked: freed at the end of the frame
  }
  if (!go) return;
  auto& list = go->m_components;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      // Taken out of the list before it dies, so its destructor does not meet itself among the
      // siblings.
      std::unique_ptr<Component> owned = std::move(*it);
      list.erase(it);
      owned.reset();
      return;
    }
  }
}

void Lifecycle::ScheduleDelayed(Object* obj, float seconds) {
  // At time 10.0 a delay of 0.5 gives 10.5, and the first FlushDestroyed at or after that time
  // destroys the object. The Ref lets it die earlier by other means.
  TheWorld().delayed.push_back({Ref<Object>(obj), Time::timeAsDouble() + seconds});
}

// Works on a copy of Refs, since these hooks may add or destroy behaviours. Disabled ones are told
// as well, provided they have been awoken. `paused` has no effect when `quit` is set.
void Lifecycle::NotifyAll(bool quit, bool paused) {
  World& w = TheWorld();
  std::vector<Ref<Behaviour>> all;
  for (Behaviour* b : w.behaviours) {
    if (b && b->m_awoken && !b->isDestroying() && b->gameObject() && !b->gameObject()->isTemplate()) all.emplace_back(b);
  }
  for (auto& r : all) {
    Behaviour* b = r.get();
    if (!b) continue;
    if (quit) {
      Call(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
    } else {
      Call(b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
    }
  }
}

void Lifecycle::RunStart() {
  World& w = TheWorld();
  if (w.startQueue.empty()) return;
  // Only what was queued before this step: behaviours enabled by a Start start next frame.
  std::vector<Ref<Behaviour>> batch;
  batch.swap(w.startQueue);
  // Start runs in order of instance ID, not in the order of enabling. Dead entries sort as 0 and
  // are skipped below.
  std::stable_sort(batch.begin(), batch.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
    const Behaviour* pa = a.get();
    const Behaviour* pb = b.get();
    int ia = pa ? pa->GetInstanceID() : 0;
    int ib = pb ? pb->GetInstanceID() : 0;
    return ia < ib;
  });
  for (auto& r : batch) {
    Behaviour* b = r.get();
    if (!b) continue;
    // Cleared before the tests, so a behaviour skipped for being disabled can be queued again by
    // its next OnEnable.
    b->m_startQueued = false;
    if (b->m_started || b->isDestroying()) continue;
    // Disabled again before its first frame: it starts when it is next enabled.
    if (!b->m_enableDelivered) continue;
    b->m_started = true;
    Call(b, "Start", [b] { b->Start(); });
  }
}

void Lifecycle::RunUpdate() {
  World& w = TheWorld();
  // The count is fixed beforehand, so behaviours attached during the pass wait for a later one.
  // Indices stay valid even if the list reallocates, which iterators would not.
  const std::size_t n = w.behaviours.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = w.behaviours[i];
    if (!b || !b->m_started || !b->m_enableDelivered || b->isDestroying()) continue;
    Call(b, "Update", [b] { b->Update(); });
  }
}

void Lifecycle::RunLateUpdate() {
  World& w = TheWorld();
  const std::size_t n = w.behaviours.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = w.behaviours[i];
    // The flags are tested afresh, so a behaviour that was disabled or destroyed since its Update
    // is skipped.
    if (!b || !b->m_started || !b->m_enableDelivered || b->isDestroying()) continue;
    Call(b, "LateUpdate", [b] { b->LateUpdate(); });
  }
}

void Lifecycle::FlushDestroyed() {
  World& w = TheWorld();
  if (!w.delayed.empty()) {
    double now = Time::timeAsDouble();
    std::vector<World::Delayed> due;
    // Entries that must wait move to the front and the due ones to the back: at time 4.0 one due
    // at 5.0 stays and one due at 3.0 goes. They leave the list before Destroy is called, because
    // its hooks may schedule more. This comes before the queue is drained, so what they queue is
    // freed in the same pass.
    auto it = std::stable_partition(w.delayed.begin(), w.delayed.end(),
                                    [now](const World::Delayed& d) { return d.due > now; });
    due.assign(std::make_move_iterator(it), std::make_move_iterator(w.delayed.end()));
    w.delayed.erase(it, w.delayed.end());
    for (auto& d : due) {
      if (Object* o = d.object.get()) Object::Destroy(o);
    }
  }
  // Destroy hooks ran when the objects were marked; this only frees. Freeing runs no hooks,
  // so nothing can be queued while the queue is drained.
  std::vector<Ref<Object>> queue;
  queue.swap(w.destroyQueue);
  for (auto& r : queue) {
    Object* o = r.get();
    if (!o) continue;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
      SceneAccess::Detach(go).reset();
    } else if (auto* c = dynamic_cast<Component*>(o)) {
      // The component is marked already, so this call skips the hooks and goes on to free it.
      DestroyComponent(c, true);
    }
  }
  // Rebuilds the list when it has more than 64 holes and they make up over half of it: 65 holes in
  // 120 slots leave 55 entries, while 65 in 200 stay. The order is kept and each stored index
  // rewritten. It must not run inside an update pass, which walks by index.
  if (w.behaviourHoles > 64 && w.behaviourHoles * 2 > w.behaviours.size()) {
    std::vector<Behaviour*> compact;
    compact.reserve(w.behaviours.size() - w.behaviourHoles);
    for (Behaviour* b : w.behaviours) {
      if (!b) continue;
      b->m_listIndex = static_cast<std::uint32_t>(compact.size());
      compact.push_back(b);
    }
    w.behaviours.swap(compact);
    w.behaviourHoles = 0;
  }
}

// The queues hold Refs and own nothing, so clearing them frees no object; that remains with the
// owner of the tree. The behaviour list is left alone, as entries leave it through
// OnDetachedBehaviour.
void Lifecycle::Clear() {
  World& w = TheWorld();
  w.startQueue.clear();
  w.destroyQueue.clear();
  w.delayed.clear();
}

}  // namespace engine
