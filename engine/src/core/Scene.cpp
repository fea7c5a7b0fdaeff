/*
 * Keeps the live object trees, grouped into scenes, and carries out scene changes between frames.
 * Load and unload calls mostly just queue a request; ProcessPending serves the queue in order from
 * a later frame on. A load reads the JSON, builds detached trees, attaches them to a new scene,
 * starts their lifecycle and then tells the listeners. Each object is owned by its parent's child
 * list or its scene's root list, and SceneAccess moves that ownership. Scene values carry just a
 * number that is looked up on each use, so they may outlive their scene.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "ObjectIO.h"
#include "World.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Resources.h"
#include "engine/core/TraceWriter.h"
#include "engine/log/Log.h"

namespace engine {

World& TheWorld() {
  // Never destroyed: objects must not die during static destruction, after the modules they
  // call into are gone.
  static World* world = new World();
  return *world;
}

// Also finds the kept scene, which is not in the scene list. Null means that the handle was never
// given out or its scene is gone.
SceneData* FindScene(int handle) {
  World& w = TheWorld();
  if (w.kept && w.kept->handle == handle) return w.kept.get();
  for (auto& s : w.scenes) {
    if (s->handle == handle) return s.get();
  }
  return nullptr;
}

namespace {

SceneData* NewScene(std::string name, std::string path) {
  World& w = TheWorld();
  auto scene = std::make_unique<SceneData>();
  scene->handle = w.nextHandle++;
  scene->name = std::move(name);
  scene->path = std::move(path);
  // This entry is not removed on unload, so Scene::name still answers for a scene that is gone,
  // for instance inside an unload listener.
  w.names[scene->handle] = scene->name;
  // The pointer stays good when the list grows, since only the owning pointers move, not the scene
  // data.
  SceneData* raw = scene.get();
  w.scenes.push_back(std::move(scene));
  return raw;
}

}  // namespace

SceneData* ActiveSceneOrCreate() {
  World& w = TheWorld();
  if (!w.active) w.active = NewScene("Untitled", "");
  return w.active;
}

// Created on first use and held apart from the scene list, so single-mode loads, sceneCount and
// lookups by name or index pass over it.
SceneData* KeptScene() {
  World& w = TheWorld();
  if (!w.kept) {
    w.kept = std::make_unique<SceneData>();
    w.kept->handle = w.nextHandle++;
    w.kept->name = "DontDestroyOnLoad";
    w.kept->keepAcrossLoads = true;
    w.names[w.kept->handle] = w.kept->name;
  }
  return w.kept.get();
}

namespace detail {
void ForEachLoadedRoot(const std::function<bool(GameObject*)>& fn) {
  World& w = TheWorld();
  auto visit = [&](SceneData* s) {
    // Index loop over a snapshot of Refs: `fn` may create or destroy objects.
    std::vector<Ref<GameObject>> roots = RefsOf(s->roots);
    for (auto& r : roots) {
      if (GameObject* go = r.get()) {
        if (!fn(go)) return false;
      }
    }
    return true;
  };
  // The scene pointers are copied up front, so fn may add scenes but must not free one. The kept
  // scene comes last, and a false from fn ends the whole walk.
  std::vector<SceneData*> scenes;
  for (auto& s : w.scenes) scenes.push_back(s.get());
  if (w.kept) scenes.push_back(w.kept.get());
  for (SceneData* s : scenes) {
    if (!visit(s)) return;
  }
}
}  // namespace detail

// ---- ownership ----------------------------------------------------------------------------

std::unique_ptr<GameObject> SceneAccess::NewDetached(std::string name) {
  return std::make_unique<GameObject>(GameObject::Token{}, std::move(name));
}

// Hands ownership of the tree to the caller; dropping the result destroys it. The result is null
// if the object was in neither list, which means that someone else already owns it.
std::unique_ptr<GameObject> SceneAccess::Detach(GameObject* go) {
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  Transform* parent = go->m_transform->m_parent;
  if (parent) {
    list = &parent->m_children;
  } else if (go->m_scene) {
    list = &go->m_scene->roots;
  }
  std::unique_ptr<GameObject> owned;
  if (list) {
    for (auto it = list->begin(); it != list->end(); ++it) {
      if (it->get() == go) {
        owned = std::move(*it);
        list->erase(it);
        break;
      }
    }
  }
  go->m_transform->m_parent = nullptr;
  go->m_transform->Touch();
  // The whole subtree loses its scene, not just the object itself.
  SetSceneRecursive(go, nullptr);
  return owned;
}

void SceneAccess::AttachToScene(std::unique_ptr<GameObject> go, SceneData* scene, int index) {
  GameObject* raw = go.get();
  raw->m_transform->m_parent = nullptr;
  raw->m_transform->Touch();
  auto& roots = scene->roots;
  // An index outside the list, such as -1, appends; an index equal to the size also lands at the
  // end.
  if (index < 0 || index > static_cast<int>(roots.size())) {
    roots.push_back(std::move(go));
  } else {
    roots.insert(roots.begin() + index, std::move(go));
  }
  SetSceneRecursive(raw, scene);
  // Runs once the object is in place. With false, a RectTransform recomputes its local position
  // from its anchors instead of keeping where it was.
  raw->m_transform->ParentChanged(false);
}

void SceneAccess::AttachToParent(std::unique_ptr<GameObject> go, Transform* parent, int index) {
  GameObject* raw = go.get();
  raw->m_transform->m_parent = parent;
  raw->m_transform->Touch();
  auto& list = parent->m_children;
  if (index < 0 || index > static_cast<int>(list.size())) {
    list.push_back(std::move(go));
  } else {
    list.insert(list.begin() + index, std::move(go));
  }
  // The scene is null while the parent itself is detached, and is filled in when the top of that
  // tree is attached.
  SetSceneRecursive(raw, parent->gameObject()->m_scene);
  raw->m_transform->ParentChanged(false);
}

void SceneAccess::SetSceneRecursive(GameObject* go, SceneData* scene) {
  go->m_scene = scene;
  for (auto& c : go->m_transform->m_children) SetSceneRecursive(c.get(), scene);
}

void SceneAccess::MarkTemplate(GameObject* go) {
  // Marks the given object alone and does not walk down to its children.
  go->m_template = true;
  go->m_activeInHierarchy = false;
}

// ---- Object statics living with scenes ----------------------------------------------------

void Object::DontDestroyOnLoad(Object* obj) {
  if (!obj) return;
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (!go) {
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
  }
  if (!go) {
    Log::Warning("DontDestroyOnLoad: '" + obj->name() + "' is not a scene object");
    return;
  }
  if (go->isTemplate() || go->isDestroying()) return;
  if (go->transform()->parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects; '" + go->transform()->GetPath() +
                 "' has a parent");
    return;
  }
  SceneData* kept = KeptScene();
  // Without this test a second call would move the object to the end of the kept roots.
  if (go->scene().handle() == kept->handle) return;
  auto owned = SceneAccess::Detach(go);
  SceneAccess::AttachToScene(std::move(owned), kept);
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) {
    Log::Error("Instantiate: the original is null");
    return nullptr;
  }
  auto copy = io::CopyTree(original);
  GameObject* go = copy.get();
  go->SetName(original->name() + "(Clone)");
  if (parent) {
    // The world pose is taken from the original, because the copy takes on the new parent's space
    // once attached. If the pose need not stay, the copy keeps its local values under the parent.
    Vector3 worldPos = original->transform()->position();
    Quaternion worldRot = original->transform()->rotation();
    SceneAccess::AttachToParent(std::move(copy), parent);
    if (worldPositionStays) {
      go->transform()->SetPosition(worldPos);
      go->transform()->SetRotation(worldRot);
    }
  } else {
    SceneAccess::AttachToScene(std::move(copy), ActiveSceneOrCreate());
  }
  // Comes last, so that whatever it starts sees the copy named, attached and in position.
  Lifecycle::Propagate(go);
  return go;
}

GameObject* Object::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
  if (!original) {
    Log::Error("Instantiate: the original is null");
    return nullptr;
  }
  auto copy = io::CopyTree(original);
  GameObject* go = copy.get();
  go->SetName(original->name() + "(Clone)");
  if (parent) {
    SceneAccess::AttachToParent(std::move(copy), parent);
  } else {
    SceneAccess::AttachToScene(std::move(copy), ActiveSceneOrCreate());
  }
  // The pose is in world space, so it is set after attaching, when the parent's own transform can
  // be taken into account.
  go->transform()->SetPosition(position);
  go->transform()->SetRotation(rotation);
  Lifecycle::Propagate(go);
  return go;
}

// ---- Scene handle -------------------------------------------------------------------------

bool Scene::IsValid() const { return FindScene(m_handle) != nullptr; }
bool Scene::isLoaded() const { return IsValid(); }

const std::string& Scene::name() const {
  // A fixed empty string gives the returned reference something to point at for an unknown handle.
  static const std::string empty;
  auto& names = TheWorld().names;
  auto it = names.find(m_handle);
  return it == names.end() ? empty : it->second;
}

const std::string& Scene::path() const {
  static const std::string empty;
  SceneData* s = FindScene(m_handle);
  return s ? s->path : empty;
}

int Scene::rootCount() const {
  SceneData* s = FindScene(m_handle);
  return s ? static_cast<int>(s->roots.size()) : 0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  if (SceneData* s = FindScene(m_handle)) {
    for (auto& r : s->roots) {
      // Roots being destroyed are left out, so this list can be shorter than rootCount, which
      // counts them.
      if (!r->isDestroying()) out.push_back(r.get());
    }
  }
  return out;
}

// ---- loading ------------------------------------------------------------------------------

struct SceneLoading {
  // Each Add call fills one of the three callbacks and leaves the others empty, so every caller
  // tests for null before calling.
  struct Listener {
    int id;
    SceneManager::ActiveSceneChanged changed;
    SceneManager::SceneLoaded loaded;
    SceneManager::SceneUnloaded unloaded;
  };
  // One queue holds three kinds: unload set means an unload, otherwise op set means an async load,
  // and neither means a plain load.
  struct Request {
    std::string name;
    LoadSceneMode mode;
    std::int64_t frame;  // frame the request was made in; it runs in a later one
    std::shared_ptr<SceneLoadOperation> op;  // null for LoadScene
    std::shared_ptr<io::Json> doc;           // read, waiting for activation
    bool unload = false;
    std::shared_ptr<AsyncOperation> unloadOp;
    // While the activation is held back: the texts of the scene file, which may name its
    // assets, and what preparing them has made so far (kept until the activation).
    std::vector<std::string> names;
    std::size_t nextName = 0;
    std::vector<std::shared_ptr<Object>> prepared;
  };
  std::vector<Request> requests;
  std::vector<Listener> listeners;
  int nextListener = 1;

  static SceneLoading& Get() {
    static SceneLoading* s = new SceneLoading();
    return *s;
  }

  static std::filesystem::path FileFor(std::string_view name) {
    return Resources::AssetsRoot() / "Scenes" / (std::string(name) + ".json");
  }

  static bool ValidName(std::string_view name) {
    std::string reason;
    if (!Resources::IsSafePath(name, &reason)) {
      Log::Error("Scene name \"" + std::string(name) + "\" refused: " + reason);
      return false;
    }
    return true;
  }

  static std::shared_ptr<io::Json> ReadScene(const std::string& name) {
    auto file = FileFor(name);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      Log::Error("Scene '" + name + "' couldn't be loaded: " + file.string() + " cannot be read");
      return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // Parse errors give a discarded value instead of an exception, and the test below catches it.
    auto doc = std::make_shared<io::Json>(io::Json::parse(ss.str(), nullptr, false));
    if (doc->is_discarded() || !doc->is_object()) {
      Log::Error("Scene '" + name + "' couldn't be loaded: Scenes/" + name + ".json is not a JSON object");
      return nullptr;
    }
    return doc;
  }

  // Every text in the document, once each, in the order the file holds them.
  static std::vector<std::string> TextsOf(const io::Json& doc) {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    // An explicit stack instead of recursion, so deep nesting can't exhaust the call stack. Only
    // values are gathered, not keys: {"a": ["x", "y"], "b": "x"} gives x, y.
    std::vector<const io::Json*> stack{&doc};
    while (!stack.empty()) {
      const io::Json* node = stack.back();
      stack.pop_back();
      if (node->is_string()) {
        const std::string& text = node->get_ref<const std::string&>();
        if (seen.insert(text).second) out.push_back(text);
      } else if (node->is_structured()) {
        // Reversed onto the stack, so that the walk goes in file order.
        std::vector<const io::Json*> children;
        for (const auto& child : *node) children.push_back(&child);
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
      }
    }
    return out;
  }

  // A held activation spends its waiting frames on the scene's pictures (and whatever else the
  // resource layer can prepare), so that the activation frame finds them done. A bounded slice
  // a frame keeps the loading screen smooth.
  static constexpr std::chrono::microseconds kPrepareBudgetPerFrame{4000};
  static void PrepareSome(Request& r) {
    const auto start = std::chrono::steady_clock::now();
    while (r.nextName < r.names.size()) {
      if (auto work = Resources::Prepare(r.names[r.nextName])) r.prepared.push_back(std::move(work));
      ++r.nextName;
      // Tested after each name, so at least one is handled per call even when it alone takes
      // longer than the budget; nextName resumes there in the next frame.
      if (std::chrono::steady_clock::now() - start >= kPrepareBudgetPerFrame) break;
    }
  }

  static void UnloadScene(SceneData* scene) {
    World& w = TheWorld();
    // Copied out first, because erasing the scene below frees its data, and the listeners still
    // need the handle.
    Scene handle(scene->handle);
    // Destroying one root can destroy others, so each is held by a Ref that turns null instead of
    // by a plain pointer.
    std::vector<Ref<GameObject>> roots = RefsOf(scene->roots);
    for (auto& r : roots) {
      if (GameObject* go = r.get()) Object::DestroyImmediate(go);
    }
    // Whatever hooks parented into the dying scene goes with it.
    scene->roots.clear();
    if (w.active == scene) w.active = nullptr;
    for (auto it = w.scenes.begin(); it != w.scenes.end(); ++it) {
      if (it->get() == scene) {
        w.scenes.erase(it);
        break;
      }
    }
    // A copy, so that a callback may add or remove listeners. By now the scene is gone: its handle
    // is no longer valid, though its name can still be read.
    auto listeners = Get().listeners;
    for (auto& l : listeners) {
      if (l.unloaded) l.unloaded(handle);
    }
  }

  static void Activate(const std::string& name, LoadSceneMode mode, const io::Json& doc) {
    World& w = TheWorld();
    // Read before the unloads below, which clear the active scene.
    Scene previous = w.active ? Scene(w.active->handle) : Scene();
    if (mode == LoadSceneMode::Single) {
      // UnloadScene erases from the scene list, so the loop runs over a copy.
      std::vector<SceneData*> old;
      for (auto& s : w.scenes) old.push_back(s.get());
      for (SceneData* s : old) UnloadScene(s);
    }
    std::string file = "Scenes/" + name + ".json";
    io::FileBuild build;
    build.file = file;
    try {
      // A file without "objects" still makes a scene, just an empty one.
      if (auto it = doc.find("objects"); it != doc.end()) {
        if (it->is_array()) {
          for (const auto& node : *it) {
            if (auto root = io::BuildNode(node, build, nullptr, "")) build.roots.push_back(std::move(root));
          }
        } else {
          Log::Error(file + ": 'objects' is not a list");
        }
      }
      // Fields come after all the trees are built, because a reference may name an object in a
      // root that comes later in the file. After an exception, the roots finished so far are still
      // attached.
      io::ApplyFileFields(build);
    } catch (const std::exception& e) {
      // The builders check every shape they read; this is the last line against a crash.
      Log::Error(file + ": " + e.what());
    }
    SceneData* scene = NewScene(name, file);
    std::vector<GameObject*> roots;
    // All roots are attached before any is started, so the first one's startup code can already
    // find the others.
    for (auto& r : build.roots) {
      roots.push_back(r.get());
      SceneAccess::AttachToScene(std::move(r), scene);
    }
    // An additive load takes over as active only if there is no active scene.
    if (mode == LoadSceneMode::Single || !w.active) w.active = scene;
    Scene loaded(scene->handle);
    // Starting one root may destroy another, which then reads as null and is skipped.
    std::vector<Ref<GameObject>> rootRefs(roots.begin(), roots.end());
    for (auto& r : rootRefs) {
      if (GameObject* go = r.get()) Lifecycle::Propagate(go);
    }
    TraceWriter::Write("scene", {{"name", name}, {"mode", mode == LoadSceneMode::Single ? "single" : "additive"}});
    auto listeners = Get().listeners;
    // Read after the objects have started, since their code may have switched the active scene.
    // Handles are not reused, so going from scene 1 to a reloaded scene 2 counts as a change even
    // under the same name.
    Scene active = w.active ? Scene(w.active->handle) : Scene();
    if (!(active == previous)) {
      for (auto& l : listeners) {
        if (l.changed) l.changed(previous, active);
      }
    }
    for (auto& l : listeners) {
      if (l.loaded) l.loaded(loaded, mode);
    }
  }
};

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  if (!SceneLoading::ValidName(name)) return;
  // A missing file is reported at the call, but the file is read only when the request is served
  // and can still fail then.
  if (!SceneExists(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: no file Scenes/" + std::string(name) +
               ".json");
    return;
  }
  SceneLoading::Get().requests.push_back({std::string(name), mode, FrameLoop::frameCount(), nullptr, nullptr});
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  // Callers must expect null for a refused name or a missing file; otherwise the operation is
  // shared with the queue.
  if (!SceneLoading::ValidName(name)) return nullptr;
  if (!SceneExists(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: no file Scenes/" + std::string(name) +
               ".json");
    return nullptr;
  }
  auto op = std::make_shared<SceneLoadOperation>();
  op->m_sceneName = std::string(name);
  SceneLoading::Get().requests.push_back({std::string(name), mode, FrameLoop::frameCount(), op, nullptr});
  return op;
}

namespace {
class UnloadOperation final : public AsyncOperation {
 public:
  using AsyncOperation::Complete;
};
}  // namespace

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  // The name is looked up when the request is served, so an unload queued right after a load of
  // the same scene finds it.
  auto op = std::make_shared<UnloadOperation>();
  SceneLoading::Request r{std::string(name), LoadSceneMode::Additive, FrameLoop::frameCount(), nullptr, nullptr};
  r.unload = true;
  r.unloadOp = op;
  SceneLoading::Get().requests.push_back(std::move(r));
  return op;
}

bool SceneManager::SceneExists(std::string_view name) {
  if (!Resources::IsSafePath(name)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(SceneLoading::FileFor(name), ec);
}

Scene SceneManager::GetActiveScene() {
  SceneData* s = TheWorld().active;
  return s ? Scene(s->handle) : Scene();
}

bool SceneManager::SetActiveScene(Scene scene) {
  SceneData* s = FindScene(scene.handle());
  // The kept scene can't become active, and neither can one that is gone.
  if (!s || s->keepAcrossLoads) return false;
  World& w = TheWorld();
  // Choosing the current scene again succeeds without telling the listeners.
  if (w.active == s) return true;
  Scene previous = w.active ? Scene(w.active->handle) : Scene();
  w.active = s;
  auto listeners = SceneLoading::Get().listeners;
  for (auto& l : listeners) {
    if (l.changed) l.changed(previous, scene);
  }
  return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
  // Of several scenes with the same name, the one loaded first is returned.
  for (auto& s : TheWorld().scenes) {
    if (s->name == name) return Scene(s->handle);
  }
  return Scene();
}

int SceneManager::sceneCount() { return static_cast<int>(TheWorld().scenes.size()); }

Scene SceneManager::GetSceneAt(int index) {
  auto& scenes = TheWorld().scenes;
  // Positions follow load order and shift down when an earlier scene is unloaded; an index out of
  // range gives an invalid Scene.
  if (index < 0 || index >= static_cast<int>(scenes.size())) return Scene();
  return Scene(scenes[static_cast<std::size_t>(index)]->handle);
}

Scene SceneManager::CreateScene(std::string name) {
  World& w = TheWorld();
  // Takes effect at once, without the queue, and calls no listeners, even if the new scene becomes
  // active.
  SceneData* s = NewScene(std::move(name), "");
  if (!w.active) w.active = s;
  return Scene(s->handle);
}

int SceneManager::AddActiveSceneChanged(ActiveSceneChanged fn) {
  auto& sl = SceneLoading::Get();
  sl.listeners.push_back({sl.nextListener, std::move(fn), nullptr, nullptr});
  // One counter serves all three kinds of listener, so an id is unique among them and
  // RemoveListener needs no kind.
  return sl.nextListener++;
}

int SceneManager::AddSceneLoaded(SceneLoaded fn) {
  auto& sl = SceneLoading::Get();
  sl.listeners.push_back({sl.nextListener, nullptr, std::move(fn), nullptr});
  return sl.nextListener++;
}

int SceneManager::AddSceneUnloaded(SceneUnloaded fn) {
  auto& sl = SceneLoading::Get();
  sl.listeners.push_back({sl.nextListener, nullptr, nullptr, std::move(fn)});
  return sl.nextListener++;
}

namespace {
void RemoveListener(int id) {
  auto& l = SceneLoading::Get().listeners;
  l.erase(std::remove_if(l.begin(), l.end(), [id](const SceneLoading::Listener& x) { return x.id == id; }), l.end());
}
}  // namespace

void SceneManager::RemoveActiveSceneChanged(int id) { RemoveListener(id); }
void SceneManager::RemoveSceneLoaded(int id) { RemoveListener(id); }
void SceneManager::RemoveSceneUnloaded(int id) { RemoveListener(id); }

void SceneManager::ProcessPending() {
  auto& sl = SceneLoading::Get();
  const std::int64_t frame = FrameLoop::frameCount();
  // Requests are served in order; an async load held at 0.9 holds the ones behind it.
  while (!sl.requests.empty()) {
    // This reference dies as soon as the queue is changed, and code run by a load may add
    // requests. Each branch therefore copies what it needs and erases the entry before doing the
    // work.
    SceneLoading::Request& r = sl.requests.front();
    // Requests made by scenes activated in this call carry the current frame and stop the loop
    // here, so a scene that loads another can't keep it running for ever.
    if (r.frame >= frame) return;
    if (r.unload) {
      auto op = std::static_pointer_cast<UnloadOperation>(r.unloadOp);
      std::string name = r.name;
      sl.requests.erase(sl.requests.begin());
      SceneData* target = nullptr;
      for (auto& s : TheWorld().scenes) {
        // There is no break, so the last match wins: with two scenes named "Level", the later one
        // is unloaded.
        if (s->name == name) target = s.get();
      }
      if (target) {
        SceneLoading::UnloadScene(target);
      } else {
        Log::Warning("UnloadSceneAsync: no loaded scene '" + name + "'");
      }
      // Completed even if no such scene was found, so that callers do not wait for ever.
      if (op) op->Complete();
      continue;
    }
    if (!r.op) {
      auto doc = SceneLoading::ReadScene(r.name);
      std::string name = r.name;
      LoadSceneMode mode = r.mode;
      sl.requests.erase(sl.requests.begin());
      // The loop goes on after a plain load, so several of them can run in one call; async
      // activations end it.
      if (doc) SceneLoading::Activate(name, mode, *doc);
      continue;
    }
    if (!r.doc) {
      r.doc = SceneLoading::ReadScene(r.name);
      if (!r.doc) {
        auto op = r.op;
        sl.requests.erase(sl.requests.begin());
        // A failed read also completes the operation, without activating anything.
        op->Complete();
        continue;
      }
      r.op->SetProgress(0.9f);
      r.names = SceneLoading::TextsOf(*r.doc);
      // Activation comes at a later frame's switch at the earliest.
      r.frame = frame;
      return;
    }
    if (!r.op->allowSceneActivation()) {
      // The request stays at the front, so everything queued after it waits too.
      SceneLoading::PrepareSome(r);
      return;
    }
    auto op = r.op;
    auto doc = r.doc;
    std::string name = r.name;
    LoadSceneMode mode = r.mode;
    // Held through the activation, which takes what it needs of it.
    std::vector<std::shared_ptr<Object>> prepared = std::move(r.prepared);
    sl.requests.erase(sl.requests.begin());
    SceneLoading::Activate(name, mode, *doc);
    // Set after the activation, so whoever waits for the operation finds the objects started and
    // the listeners already called.
    op->Complete();
    return;  // one activation per frame
  }
}

namespace detail {
// Drops the requests without completing their operations.
void ClearSceneRequests() { SceneLoading::Get().requests.clear(); }
void UnloadAllScenes() {
  World& w = TheWorld();
  std::vector<SceneData*> all;
  for (auto& s : w.scenes) all.push_back(s.get());
  for (SceneData* s : all) SceneLoading::UnloadScene(s);
  if (w.kept) {
    std::vector<Ref<GameObject>> roots = RefsOf(w.kept->roots);
    for (auto& r : roots) {
      if (GameObject* go = r.get()) Object::DestroyImmediate(go);
    }
    // The kept scene is emptied but not removed, so its handle stays valid and later calls use the
    // same scene.
    w.kept->roots.clear();
  }
  w.active = nullptr;
}
}  // namespace detail

}  // namespace engine
