#pragma once
// Bundle path: one bundle file load with retries, and the list of loads one bundle request
// needs (the bundle and its dependencies). Not reached by the game's flow.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Core/Loader/AssetBundle.h"

namespace Rindle::Core::Loader {

enum class LoaderState { none = 0, init = 1, loading = 2, done = 3, error = 4 };

struct AssetBundleAsyncInfo {
  std::string name;
  bool isHave = false;
  int value = 1;
};

class AssetBundleLoader {
 public:
  explicit AssetBundleLoader(std::string path);

  std::string path;
  LoaderState state = LoaderState::none;
  std::shared_ptr<AssetBundle> bundle;
  int errorCount = 0;

  bool IsDone() const { return state == LoaderState::done; }
  void Update();

 private:
  void StartLoad();
  void LoaderDone();
  void LoaderError();
  bool m_requestDone = false;
};

class AssetBundleAsyncList {
 public:
  using BundleCallBack = std::function<void(std::shared_ptr<AssetBundle>)>;
  AssetBundleAsyncList(const std::string& path, BundleCallBack act);

  std::string bundlePath;
  std::vector<std::shared_ptr<AssetBundleLoader>> loaderList;
  BundleCallBack act;
  bool IsDone = false;

  void Update();
  void AsyncCallBack();
};

}  // namespace Rindle::Core::Loader
