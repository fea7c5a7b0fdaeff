#pragma once
// Scenes: a loaded scene is a named list of root objects. `Scene` is a small value handle
// (like Unity's struct); it stays comparable after the scene is unloaded, and IsValid() then
// reads false.
//
// File formats. A scene file (assets/Scenes/<name>.json) is {"objects": [node, ...]}; a
// template file (assets/Resources/<path>.json or .prefab) is one node (or {"root": node}).
// A node:
//   {"name": "Canvas", "tag": "Untagged", "layer": 5, "active": true,
//    "transform": {"position": [x, y, z], "euler": [x, y, z], "scale": [x, y, z]},   local values
//    "rect": {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],             UI objects:
//             "anchoredPosition": [x, y], "sizeDelta": [w, h]},                      a RectTransform
//    "components": [{"type": "Image", "enabled": true, "fields": {"color": [1, 1, 1, 1]}}],
//    "children": [node, ...]}
// Every key is optional. "type" is a Registry name; an unknown one is logged with the file and
// the object path and skipped. "fields" (or, without it, the component object itself) holds the
// authored fields the component visits; keys it does not visit are ignored. Field values:
// numbers, booleans, texts, [x, y(, z)] or {"x":..,"y":..} vectors, [r, g, b(, a)] or
// "#RRGGBB(AA)" colours, lists, nested objects for records, resource paths for asset fields,
// and for references to objects of the same file a path text: in a scene from a root
// ("Canvas/Back"), in a template from the template root ("" or "." is the root, "Body/Hand").
// References are resolved after the whole file is built, before any Awake.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/AsyncOperation.h"

namespace engine {

class GameObject;
class SceneData;

class Scene {
 public:
  Scene() = default;

  bool IsValid() const;
  bool isLoaded() const;
  // "" for an invalid handle. The scene that survives loads is named "DontDestroyOnLoad".
  const std::string& name() const;
  // Path of the scene file it was loaded from ("" for scenes made in code).
  const std::string& path() const;
  int handle() const { return m_handle; }
  int rootCount() const;
  std::vector<GameObject*> GetRootGameObjects() const;

  friend bool operator==(const Scene& a, const Scene& b) { return a.m_handle == b.m_handle; }

 private:
  friend class SceneData;
  friend class SceneManager;
  friend struct SceneAccess;
  friend struct SceneLoading;
  friend class GameObject;
  explicit Scene(int handle) : m_handle(handle) {}
  int m_handle = 0;
};

enum class LoadSceneMode { Single, Additive };

// Returned by SceneManager::LoadSceneAsync. progress() rises to 0.9 when the scene file has
// been read and holds at exactly 0.9 while allowSceneActivation is false; the scene becomes
// active at the scene-switch step of a later frame, then isDone() is true and progress() 1.
// The frames it is held spend a few milliseconds each on the assets the scene file names
// (decoding its pictures, see Resources::Prepare), so that the activation frame finds them done.
class SceneLoadOperation : public AsyncOperation {
 public:
  bool allowSceneActivation() const { return m_allowSceneActivation; }
  void SetAllowSceneActivation(bool allow) { m_allowSceneActivation = allow; }
  const std::string& sceneName() const { return m_sceneName; }

 private:
  friend struct SceneLoading;
  friend class SceneManager;
  using AsyncOperation::Complete;
  using AsyncOperation::SetProgress;
  bool m_allowSceneActivation = true;
  std::string m_sceneName;
};

class SceneManager {
 public:
  // Scene files are <assets>/Scenes/<name>.json. The load takes effect at the scene-switch step
  // of the next frame (the first step of the frame loop). Single mode destroys every object
  // not kept with DontDestroyOnLoad. A missing or broken file is logged and nothing changes.
  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                            LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads an additively loaded scene at the next scene-switch step.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  // Whether <assets>/Scenes/<name>.json exists (names are checked like resource paths).
  static bool SceneExists(std::string_view name);

  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  static Scene GetSceneByName(std::string_view name);
  static int sceneCount();  // loaded scenes, the kept-across-loads scene not counted
  static Scene GetSceneAt(int index);
  // Makes an empty loaded scene at once (tools and tests).
  static Scene CreateScene(std::string name);

  // Notices. Order of a load: the old scene's objects are destroyed (sceneUnloaded), the new
  // scene's objects are created (Awake, OnEnable), activeSceneChanged(old, new), then
  // sceneLoaded(new, mode); the new objects' Start follows in the same frame's first-frame step.
  using ActiveSceneChanged = std::function<void(Scene previous, Scene next)>;
  using SceneLoaded = std::function<void(Scene scene, LoadSceneMode mode)>;
  using SceneUnloaded = std::function<void(Scene scene)>;
  static int AddActiveSceneChanged(ActiveSceneChanged fn);
  static void RemoveActiveSceneChanged(int id);
  static int AddSceneLoaded(SceneLoaded fn);
  static void RemoveSceneLoaded(int id);
  static int AddSceneUnloaded(SceneUnloaded fn);
  static void RemoveSceneUnloaded(int id);

  // Runs due loads and activations (the frame loop's scene-switch step; tests may call it).
  static void ProcessPending();
};

}  // namespace engine
