#pragma once
// The asset-bundle path beside the resource queue. The desktop engine ships no bundle format,
// so a bundle here is a JSON file: {"assets": {"name": "resource path", ...},
// "dependencies": {"bundle": ["dep", ...]}}. The game's flow never reaches this path (no
// manifest path is set); it is kept so that the bundle-era calls keep their shape.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace Rindle::Core::Loader {

class AssetBundleManifest;

class AssetBundle {
 public:
  // Null when the file is missing or not a bundle.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);

  const std::string& name() const { return m_name; }
  // The manifest stored under "AssetBundleManifest", or null.
  std::shared_ptr<AssetBundleManifest> LoadManifest() const;
  // The resource the bundle lists under `assetName`, loaded from the resource store.
  std::shared_ptr<engine::Object> LoadAsset(const std::string& assetName) const;
  // Forgets the bundle (and, with `unloadAllLoadedObjects`, what it handed out).
  void Unload(bool unloadAllLoadedObjects);
  bool unloaded() const { return m_unloaded; }

 private:
  std::string m_name;
  nlohmann::ordered_json m_json;
  bool m_unloaded = false;
};

class AssetBundleManifest {
 public:
  explicit AssetBundleManifest(nlohmann::ordered_json deps) : m_deps(std::move(deps)) {}
  std::vector<std::string> GetAllAssetBundles() const;
  std::vector<std::string> GetAllDependencies(const std::string& bundleName) const;

 private:
  nlohmann::ordered_json m_deps;
};

}  // namespace Rindle::Core::Loader
