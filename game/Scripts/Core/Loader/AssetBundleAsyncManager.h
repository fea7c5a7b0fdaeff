#pragma once
// The asset queue. Requests complete strictly in request order, at most one per pump step
// (one per frame): only the head of `loaders` may complete, and a request never completes
// inside the call that made it. Callers count on that order (a room counts its templates, a
// sound table finishes on its last clip, mini-games load their pieces in sequence).
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "Scripts/Core/Loader/AssetBundleLoader.h"
#include "Scripts/Core/Loader/ResouceLoader.h"
#include "Scripts/Core/Singleton.h"

namespace Rindle::Manager {

class AssetBundleAsyncManager : public Core::Singleton<AssetBundleAsyncManager> {
 public:
  using Loader = Core::Loader::ResouceLoader;
  using AsyncList = Core::Loader::AssetBundleAsyncList;
  using AsyncInfo = Core::Loader::AssetBundleAsyncInfo;

  AssetBundleAsyncManager() = default;

  std::deque<std::shared_ptr<Loader>> loaders;
  std::vector<std::shared_ptr<Loader>> _loaders;
  std::vector<std::shared_ptr<AsyncList>> asyncList;
  std::deque<std::shared_ptr<AsyncList>> asyncLists;
  std::map<std::string, AsyncInfo> asyncInfoList;
  std::shared_ptr<AsyncList> curAssetBundleList;

  void AsyncResource(const std::string& path, const NuboAction<Loader::Asset>& action, std::type_index type);
  // Queues a step that runs in queue order, with a null asset.
  void AsyncCallBack(const NuboAction<Loader::Asset>& action);
  // One pump step.
  void Update();

  void AsyncAssetBundle(const std::string& path, AsyncList::BundleCallBack act);
  void AddAsyncInfoList(const std::string& name, const AsyncInfo& info);
  void RemoveAsyncInfoList(const std::string& name);
  AsyncInfo GetAsyncInfoByName(const std::string& name) const;
  bool IsHaveAsyncInfoByName(const std::string& name) const;
  void AsyncInfoRefreshByName(const std::string& name);

  // Drops every pending request without completing it. For world resets (tests): the
  // callbacks of a torn-down world must not run in the next one.
  void Clear();
};

}  // namespace Rindle::Manager
