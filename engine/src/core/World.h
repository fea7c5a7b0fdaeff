#pragma once
// Kernel-internal state: loaded scenes, the behaviour list, the start and destroy queues.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

class SceneData {
 public:
  int handle = 0;
  std::string name;
  std::string path;
  bool keepAcrossLoads = false;
  std::vector<std::unique_ptr<GameObject>> roots;
};

struct World {
  std::vector<std::unique_ptr<SceneData>> scenes;  // loaded, in load order
  std::unique_ptr<SceneData> kept;                 // "DontDestroyOnLoad", made on first use
  SceneData* active = nullptr;
  int nextHandle = 1;
  std::unordered_map<int, std::string> names;  // every handle ever given, for Scene::name()

  std::vector<Behaviour*> behaviours;  // creation order; nullptr holes until compaction
  std::size_t behaviourHoles = 0;
  std::vector<Ref<Behaviour>> startQueue;
  std::vector<Ref<Object>> destroyQueue;
  struct Delayed {
    Ref<Object> object;
    double due;
  };
  std::vector<Delayed> delayed;
};

World& TheWorld();
SceneData* FindScene(int handle);
SceneData* ActiveSceneOrCreate();
SceneData* KeptScene();

// Ownership moves between parents and scenes.
struct SceneAccess {
  static std::unique_ptr<GameObject> NewDetached(std::string name);
  // Takes `go` out of its owner (parent or scene); it is then detached (scene = nullptr).
  static std::unique_ptr<GameObject> Detach(GameObject* go);
  static void AttachToScene(std::unique_ptr<GameObject> go, SceneData* scene, int index = -1);
  static void AttachToParent(std::unique_ptr<GameObject> go, Transform* parent, int index = -1);
  static void SetSceneRecursive(GameObject* go, SceneData* scene);
  static void MarkTemplate(GameObject* go);
  static void SetActiveSelfSilently(GameObject* go, bool active) { go->m_activeSelf = active; }
  static Component* AttachComponent(GameObject* go, std::unique_ptr<Component> c, Component::Factory f) {
    return go->AttachComponent(std::move(c), f);
  }
  static RectTransform* EnsureRectTransform(GameObject* go) { return go->EnsureRectTransform(); }
  static void CopyEuler(const Transform* from, Transform* to) {
    to->m_localEuler = from->m_localEuler;
    to->m_eulerValid = from->m_eulerValid;
  }
};

struct ComponentAccess {
  static Component::Factory FactoryOf(const Component* c) { return c->m_factory; }
};

// Hook delivery and the frame steps that belong to behaviours.
struct Lifecycle {
  // Recomputes activeInHierarchy below and at `go`, delivering Awake/OnEnable/OnDisable.
  static void Propagate(GameObject* go);
  static void OnAttached(Component* c);
  static void OnDetachedBehaviour(Behaviour* b);
  static void SetEnabled(Behaviour* b, bool enabled);
  static void DestroyGameObject(GameObject* go, bool immediate);
  static void DestroyComponent(Component* c, bool immediate);
  static void ScheduleDelayed(Object* obj, float seconds);

  static void NotifyAll(bool quit, bool paused);
  static void RunStart();
  static void RunUpdate();
  static void RunLateUpdate();
  static void FlushDestroyed();
  static void Clear();

  // Calls a hook, logging anything it throws with the object's path.
  template <class F>
  static void Call(Behaviour* b, const char* hook, F&& f);
  static void ReportException(const Ref<Behaviour>& b, const char* hook, const char* what);
  static void Awaken(Behaviour* b);
  static void DeliverEnable(Behaviour* b);
  static void DeliverDisable(Behaviour* b, bool stopRoutines);
  static void DeliverDestroy(Behaviour* b);
};

template <class F>
void Lifecycle::Call(Behaviour* b, const char* hook, F&& f) {
  Ref<Behaviour> keep(b);
  try {
    f();
  } catch (const std::exception& e) {
    ReportException(keep, hook, e.what());
  } catch (...) {
    ReportException(keep, hook, "unknown exception");
  }
}

std::string PathOf(const GameObject* go);

inline std::vector<Ref<GameObject>> RefsOf(const std::vector<std::unique_ptr<GameObject>>& list) {
  std::vector<Ref<GameObject>> out;
  out.reserve(list.size());
  for (const auto& p : list) out.emplace_back(p.get());
  return out;
}

}  // namespace engine
