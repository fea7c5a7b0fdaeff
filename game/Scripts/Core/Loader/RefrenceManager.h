#pragma once
// Reference counts of the loaded asset bundles, by bundle file path. Resource-store paths are
// never in the table, so the release and count calls made with them change nothing.
#include <map>
#include <memory>
#include <string>

#include "Scripts/Core/Loader/AssetBundle.h"
#include "Scripts/Core/Singleton.h"

namespace Rindle::Manager {

struct RefrenceCount {
  std::shared_ptr<Core::Loader::AssetBundle> assetbundle;
  std::string abName;
  int count = 1;
};

class RefrenceManager : public Core::Singleton<RefrenceManager> {
 public:
  RefrenceManager() = default;

  std::map<std::string, RefrenceCount> dicRef;

  void AddRefrenceCount(const std::shared_ptr<Core::Loader::AssetBundle>& ab, const std::string& ABName);
  void AddCount(const std::string& ABName, int value = 0);
  void RemoveRefrenceCont(const std::string& ABName, int value = 0);
  std::shared_ptr<Core::Loader::AssetBundle> GetAssetBundleByName(const std::string& ABName);
  bool ISContainsABByName(const std::string& ABName);
  std::map<std::string, RefrenceCount>& GetDicRef() { return dicRef; }
};

}  // namespace Rindle::Manager
