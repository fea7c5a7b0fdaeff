/*
 * Drives the asset queue from a coroutine and offers a direct, blocking way to load bundles. Queue
 * and QueueCallBack make sure the pump runs, then append to AssetBundleAsyncManager, which the
 * pump updates once per frame. The direct path needs DownLoadMainFest first if dependencies are to
 * be found, and it shares its reference counts with the queued bundle path through
 * RefrenceManager. ToScene rebuilds the map object on entering the map scene.
 */
#include "Scripts/Core/Loader/DownLoadManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "Scripts/Core/Loader/RefrenceManager.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace Rindle::Manager {

DownLoadManager::DownLoadManager() {
  if (engine::Application::isPlaying()) {
    if (BindLoading) BindLoading(*this);
    EnsurePump();
  }
}

// Keeps a running pump, so calling this for every request never starts a second one that would
// complete two requests per frame. A pump that has ended is started again. Outside play mode
// requests are only stored.
void DownLoadManager::EnsurePump() {
  if (!engine::Application::isPlaying()) return;
  if (m_pump && m_pump.isRunning()) return;
  m_pump = ToolsByTovik::IEnumeratorCenter::StartCoroutineTask(Pump());
}

engine::Coroutine DownLoadManager::Pump() {
  // Two frames pass before the first step, so requests made at startup do not complete earlier
  // than that.
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  for (;;) {
    AssetBundleAsyncManager::Instance()->Update();
    co_await engine::NextFrame{};
  }
}

void DownLoadManager::Queue(const std::string& path, std::type_index type,
                            std::function<void(const std::shared_ptr<engine::Object>&)> done) {
  EnsurePump();
  AssetBundleAsyncManager::Instance()->AsyncResource(
      path, NuboAction<std::shared_ptr<engine::Object>>(std::move(done)), type);
}

void DownLoadManager::QueueCallBack(std::function<void()> step) {
  EnsurePump();
  // The step takes a place in the same queue as the assets, so it runs after all requests made
  // before it; the asset argument is ignored.
  AssetBundleAsyncManager::Instance()->AsyncCallBack(NuboAction<std::shared_ptr<engine::Object>>(
      [step = std::move(step)](const std::shared_ptr<engine::Object>&) {
        if (step) step();
      }));
}

void DownLoadManager::SubRefrenceCount(const std::string& /*fileName*/) {}

void DownLoadManager::ToScene(const std::string& from, const std::string& to) {
  // Only entering "Map" from a scene other than "Start" rebuilds the map.
  if (to != "Map" || from == "Start") return;
  // The old map is dropped before the search, so `map` stays empty when no "map" object exists or
  // no builder is set.
  map.reset();
  engine::GameObject* mapObject = engine::GameObject::Find("map");
  if (!mapObject) {
    NuboConsole::LogError("找不到map");
    return;
  }
  if (BuildMap) map = BuildMap(mapObject->transform());
}

std::string DownLoadManager::StreamingAssetsPath() const {
  return (engine::Resources::AssetsRoot() / "StreamingAssets").string();
}

std::string DownLoadManager::CombinePath(const std::string& path1, const std::string& path2) const {
  // Puts the platform folder in between: "root" and "ui.unity3d" give "root/android/ui.unity3d".
  return (std::filesystem::path(path1) / ("android/" + path2)).string();
}

void DownLoadManager::DownLoadMainFest() {
  auto bundle = Core::Loader::AssetBundle::LoadFromFile(manifestPath);
  if (!bundle) {
    init = InitState::Failed;
    return;
  }
  m_manifest = bundle->LoadManifest();
  if (m_manifest) {
    m_allnames = m_manifest->GetAllAssetBundles();
    init = InitState::Completed;
  } else {
    init = InitState::Failed;
  }
}

std::vector<std::string> DownLoadManager::GetAllDependeciesByPath(const std::string& path) const {
  if (!m_manifest) return {};
  return m_manifest->GetAllDependencies(path);
}

std::shared_ptr<Core::Loader::AssetBundle> DownLoadManager::DownLoadAssetBundle(const std::string& fileName) {
  std::string lower = fileName;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return DownLoadAB(lower + ".unity3d");
}

// Handles the listed dependencies before the bundle itself. Each call raises the count of files
// already held and loads the others at once. A dependency that fails to load is passed over, while
// a failure of the bundle itself returns null.
std::shared_ptr<Core::Loader::AssetBundle> DownLoadManager::DownLoadAB(const std::string& path) {
  auto& refs = *RefrenceManager::Instance();
  if (m_manifest) {
    for (const std::string& dep : m_manifest->GetAllDependencies(path)) {
      // Counts are kept under the full path, the same key AssetBundleAsyncList uses, so both ways
      // of loading find each other's bundles.
      std::string file = CombinePath(StreamingAssetsPath(), dep);
      if (refs.ISContainsABByName(file)) {
        refs.AddCount(file, 1);
      } else if (auto loaded = Core::Loader::AssetBundle::LoadFromFile(file)) {
        refs.AddRefrenceCount(loaded, file);
      }
    }
  }
  std::string file = CombinePath(StreamingAssetsPath(), path);
  if (refs.ISContainsABByName(file)) {
    refs.AddCount(file, 1);
    return refs.GetAssetBundleByName(file);
  }
  auto bundle = Core::Loader::AssetBundle::LoadFromFile(file);
  if (bundle) refs.AddRefrenceCount(bundle, file);
  return bundle;
}

}  // namespace Rindle::Manager
