/*
 * Keeps pending asset requests in two containers that hold the same loaders: `_loaders` is polled
 * on every step, while `loaders` fixes the order of completion. Update polls first and then
 * completes the head if it is done, so a later request that is ready sooner waits its turn. Beside
 * the queue, a table by file name counts the requests waiting for a bundle file that is still
 * loading.
 */
#include "Scripts/Core/Loader/AssetBundleAsyncManager.h"

#include <algorithm>

namespace Rindle::Manager {

void AssetBundleAsyncManager::AsyncResource(const std::string& path, const NuboAction<Loader::Asset>& action,
                                            std::type_index type) {
  auto loader = std::make_shared<Loader>(path, action, type);
  _loaders.push_back(loader);
  loaders.push_back(loader);
}

void AssetBundleAsyncManager::AsyncCallBack(const NuboAction<Loader::Asset>& action) {
  auto loader = std::make_shared<Loader>(action);
  _loaders.push_back(loader);
  loaders.push_back(loader);
}

void AssetBundleAsyncManager::Update() {
  // The count is read again at each step.
  for (size_t i = 0; i < _loaders.size(); ++i) _loaders[i]->Update();
  if (loaders.empty() || !loaders.front()->IsDone()) return;
  // This reference keeps the loader alive through both removals until its callback has returned.
  std::shared_ptr<Loader> head = loaders.front();
  loaders.pop_front();
  // Out of the polled list before the callback runs, so requests the callback makes queue
  // behind everything else and the index walk above never sees a finished loader again.
  auto it = std::find(_loaders.begin(), _loaders.end(), head);
  if (it != _loaders.end()) _loaders.erase(it);
  head->Completed();
}

void AssetBundleAsyncManager::AsyncAssetBundle(const std::string& path, AsyncList::BundleCallBack act) {
  asyncLists.push_back(std::make_shared<AsyncList>(path, std::move(act)));
}

// Replaces an existing entry and its count, so AssetBundleAsyncList looks the name up first and
// refreshes a known one instead.
void AssetBundleAsyncManager::AddAsyncInfoList(const std::string& name, const AsyncInfo& info) {
  asyncInfoList[name] = info;
}

void AssetBundleAsyncManager::RemoveAsyncInfoList(const std::string& name) { asyncInfoList.erase(name); }

AssetBundleAsyncManager::AsyncInfo AssetBundleAsyncManager::GetAsyncInfoByName(const std::string& name) const {
  auto it = asyncInfoList.find(name);
  // An unknown name gives a default record whose value is 1, so use IsHaveAsyncInfoByName to tell
  // the two apart.
  return it == asyncInfoList.end() ? AsyncInfo{} : it->second;
}

bool AssetBundleAsyncManager::IsHaveAsyncInfoByName(const std::string& name) const {
  return asyncInfoList.count(name) != 0;
}

void AssetBundleAsyncManager::AsyncInfoRefreshByName(const std::string& name) {
  auto it = asyncInfoList.find(name);
  if (it != asyncInfoList.end()) it->second.value += 1;
}

void AssetBundleAsyncManager::Clear() {
  loaders.clear();
  _loaders.clear();
}

}  // namespace Rindle::Manager
