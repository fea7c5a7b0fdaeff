#pragma once
// The asset facade: synchronous loads by path, and asynchronous ones through the queue
// (AssetBundleAsyncManager), pumped once per frame by a routine on the shared routine host.
// It also holds the current title controller and town-map hub, and rebuilds the map hub when
// the map is entered from anywhere but the title scene.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "Scripts/Core/Loader/AssetBundle.h"
#include "Scripts/Core/Loader/AssetBundleAsyncManager.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Core/Singleton.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/routine/Coroutine.h"

namespace Rindle::Map {
class Map;
}
namespace Rindle::View {
class GameStart;
}

namespace Rindle::Manager {

enum class InitState { None = 0, Completed = 1, Failed = 2 };

class DownLoadManager : public Core::Singleton<DownLoadManager> {
 public:
  DownLoadManager();

  std::string manifestPath;
  const std::string BUNDLEPATH = "Assets/AssetsBundle/";
  InitState init = InitState::None;
  std::shared_ptr<Rindle::Map::Map> map;
  std::shared_ptr<Rindle::View::GameStart> gameStart1;

  const std::shared_ptr<Core::Loader::AssetBundleManifest>& manifest() const { return m_manifest; }
  const std::vector<std::string>& Allnames() const { return m_allnames; }

  // Synchronous load; null when there is none. `ext` is not used: the store has no extensions.
  template <class T> std::shared_ptr<T> Load(const std::string& fileName, const std::string& ext = ".prefab") {
    (void)ext;
    return engine::Resources::Load<T>(fileName);
  }

  // Queued load; `action` gets the asset as T (null when missing or of another kind) in a
  // later frame, after every request made before this one.
  template <class T>
  void LoadAsync(const std::string& fileName, std::function<void(std::shared_ptr<T>)> action,
                 const std::string& ext = ".prefab") {
    (void)ext;
    NuboConsole::Log(fileName);
    Queue(fileName, std::type_index(typeid(T)), [fileName, action](const std::shared_ptr<engine::Object>& asset) {
      if (!asset) NuboConsole::LogError("meiyou" + fileName);
      if (action) action(std::dynamic_pointer_cast<T>(asset));
    });
  }

  // Queued load of path + scene name + "/" + fileName, without the info and missing logs.
  template <class T>
  void LoadAsync(const std::string& fileName, std::function<void(std::shared_ptr<T>)> action,
                 const engine::Scene& scene, const std::string& path = "Prefabs/", const std::string& ext = ".prefab") {
    (void)ext;
    Queue(path + scene.name() + "/" + fileName, std::type_index(typeid(T)),
          [action](const std::shared_ptr<engine::Object>& asset) {
            if (action) action(std::dynamic_pointer_cast<T>(asset));
          });
  }

  // Runs `step` in a later frame, after every request made before this call.
  void QueueCallBack(std::function<void()> step);

  // Release of an asset by path; assets are shared and freed by the store, so nothing to do.
  void SubRefrenceCount(const std::string& fileName);

  // Bundle path.
  std::string GetBundlePath() const { return BUNDLEPATH; }
  std::shared_ptr<Core::Loader::AssetBundleManifest> GetManiFest() const { return m_manifest; }
  void DownLoadMainFest();
  std::shared_ptr<Core::Loader::AssetBundle> DownLoadAssetBundle(const std::string& fileName);
  std::shared_ptr<Core::Loader::AssetBundle> DownLoadAB(const std::string& path);
  std::string CombinePath(const std::string& path1, const std::string& path2) const;
  std::vector<std::string> GetAllDependeciesByPath(const std::string& path) const;
  // The folder the bundle files live in.
  std::string StreamingAssetsPath() const;

  // Bound to the loading manager's completion: entering "Map" from anywhere but "Start"
  // builds a new map hub.
  void ToScene(const std::string& from, const std::string& to);

  // Seams for the scene-transition and map code, which are built apart from this class:
  // BindLoading subscribes ToScene to the loading manager's completion (making that manager
  // when it does not exist yet); BuildMap makes the map hub on the scene object "map" and runs
  // its LoadingFinish.
  static inline std::function<void(DownLoadManager&)> BindLoading;
  static inline std::function<std::shared_ptr<Rindle::Map::Map>(engine::Transform*)> BuildMap;

  // Starts the pump when the engine plays and no pump runs (a torn-down world takes its
  // routines with it).
  void EnsurePump();

 private:
  void Queue(const std::string& path, std::type_index type,
             std::function<void(const std::shared_ptr<engine::Object>&)> done);
  engine::Coroutine Pump();

  std::shared_ptr<Core::Loader::AssetBundleManifest> m_manifest;
  std::vector<std::string> m_allnames;
  engine::Coroutine m_pump;
};

}  // namespace Rindle::Manager
