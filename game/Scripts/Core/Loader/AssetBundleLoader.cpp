/*
 * Loads a bundle file together with its dependencies and counts how often each file is requested.
 * The list's constructor sorts the files: one already held gets a higher count, one being loaded
 * has its waiting record raised, and a new one gets a loader. Update then polls the loaders, and
 * each success is entered in RefrenceManager. When all loaders are done, the list looks its main
 * bundle up there and passes it to the callback.
 */
#include "Scripts/Core/Loader/AssetBundleLoader.h"

#include <algorithm>
#include <cctype>

#include "Scripts/Core/Loader/AssetBundleAsyncManager.h"
#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Core/Loader/RefrenceManager.h"
#include "Scripts/Core/NuboConsole.h"

namespace Rindle::Core::Loader {

namespace {
const char* StateName(LoaderState s) {
  switch (s) {
    case LoaderState::none: return "none";
    case LoaderState::init: return "init";
    case LoaderState::loading: return "loading";
    case LoaderState::done: return "done";
    case LoaderState::error: return "error";
  }
  return "none";
}
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

AssetBundleLoader::AssetBundleLoader(std::string p) : path(std::move(p)) { StartLoad(); }

void AssetBundleLoader::StartLoad() {
  state = LoaderState::init;
  m_requestDone = false;
  state = LoaderState::loading;
}

// Makes one load attempt per call. A failure that may be retried puts the state back to loading,
// so the next attempt comes with the next poll.
void AssetBundleLoader::Update() {
  if (state != LoaderState::loading) return;
  // The file load finishes at the first poll.
  bundle = AssetBundle::LoadFromFile(path);
  m_requestDone = true;
  if (bundle) {
    state = LoaderState::done;
    LoaderDone();
  } else {
    NuboConsole::LogError(std::string("DownLoad Error!") + StateName(state));
    state = LoaderState::error;
    LoaderError();
  }
}

void AssetBundleLoader::LoaderDone() {
  auto& refs = *Manager::RefrenceManager::Instance();
  auto& async = *Manager::AssetBundleAsyncManager::Instance();
  refs.AddRefrenceCount(bundle, path);
  if (async.IsHaveAsyncInfoByName(path)) {
    // The record starts at 1 for the request that created the loader, and that one is left out
    // here. With two further requests the value is 3 and AddCount receives 2.
    refs.AddCount(path, async.GetAsyncInfoByName(path).value - 1);
    async.RemoveAsyncInfoList(path);
  }
}

// The first three failures raise errorCount to 1, 2 and 3 and restart the load; the fourth finds 3
// and gives up. Giving up also sets done, with a null bundle, because the list waits until every
// loader is done.
void AssetBundleLoader::LoaderError() {
  if (errorCount > 2) {
    state = LoaderState::done;
    Manager::AssetBundleAsyncManager::Instance()->RemoveAsyncInfoList(path);
    return;
  }
  errorCount += 1;
  StartLoad();
}

AssetBundleAsyncList::AssetBundleAsyncList(const std::string& path, BundleCallBack callback) : act(std::move(callback)) {
  auto* down = Manager::DownLoadManager::Instance();
  auto& refs = *Manager::RefrenceManager::Instance();
  auto& async = *Manager::AssetBundleAsyncManager::Instance();
  // For example, "UI/Main" becomes "ui/main.unity3d", the form also used to look up its
  // dependencies.
  std::string fileName = Lower(path) + ".unity3d";
  bundlePath = down->CombinePath(down->StreamingAssetsPath(), fileName);
  std::vector<std::string> files;
  for (const std::string& dep : down->GetAllDependeciesByPath(fileName))
    files.push_back(down->CombinePath(down->StreamingAssetsPath(), dep));
  files.push_back(bundlePath);
  for (const std::string& file : files) {
    if (refs.ISContainsABByName(file)) {
      refs.AddCount(file, 1);
    } else if (async.IsHaveAsyncInfoByName(file)) {
      async.AsyncInfoRefreshByName(file);
    } else {
      // Registered before the loader is ever polled, so another request for this file raises the
      // record instead of loading the file twice.
      async.AddAsyncInfoList(file, AssetBundleAsyncInfo{file, false, 1});
      loaderList.push_back(std::make_shared<AssetBundleLoader>(file));
    }
  }
}

void AssetBundleAsyncList::Update() {
  if (IsDone) return;
  // With no loaders, as when every file is already held, this stays true and the callback runs at
  // the first Update.
  bool all = true;
  for (auto& l : loaderList) {
    if (l->state == LoaderState::loading) l->Update();
    if (!l->IsDone()) all = false;
  }
  if (all) {
    AsyncCallBack();
    IsDone = true;
  }
}

void AssetBundleAsyncList::AsyncCallBack() {
  auto& refs = *Manager::RefrenceManager::Instance();
  // A loader that gave up counts as done too, so only this lookup tells whether the bundle
  // arrived; if not, the callback is not called.
  bool held = refs.ISContainsABByName(bundlePath);
  if (held) {
    if (act) act(refs.GetAssetBundleByName(bundlePath));
  } else {
    NuboConsole::LogError(std::string(held ? "True" : "False") + "ab" + bundlePath);
  }
}

}  // namespace Rindle::Core::Loader
