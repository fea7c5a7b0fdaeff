/*
 * Reads a bundle description from a JSON file and answers asset and dependency questions from it.
 * LoadFromFile keeps the parsed object, and LoadAsset turns an asset name into a resource path
 * that the engine's resource store loads. LoadManifest hands the dependency table to a separate
 * manifest object. A missing or wrongly typed entry gives null or an empty list.
 */
#include "Scripts/Core/Loader/AssetBundle.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"

namespace Rindle::Core::Loader {

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return nullptr;
  // With exceptions switched off, malformed text comes back as a discarded value, which the next
  // check turns into null.
  auto json = nlohmann::ordered_json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return nullptr;
  auto bundle = std::make_shared<AssetBundle>();
  bundle->m_name = std::filesystem::path(path).filename().string();
  bundle->m_json = std::move(json);
  return bundle;
}

std::shared_ptr<AssetBundleManifest> AssetBundle::LoadManifest() const {
  auto it = m_json.find("dependencies");
  if (m_unloaded || it == m_json.end() || !it->is_object()) return nullptr;
  // The manifest gets its own copy of the table, so it stays usable after this bundle is unloaded.
  return std::make_shared<AssetBundleManifest>(*it);
}

std::shared_ptr<engine::Object> AssetBundle::LoadAsset(const std::string& assetName) const {
  if (m_unloaded) return nullptr;
  auto assets = m_json.find("assets");
  if (assets == m_json.end() || !assets->is_object()) return nullptr;
  auto it = assets->find(assetName);
  if (it == assets->end() || !it->is_string()) return nullptr;
  return engine::Resources::Load<engine::Object>(it->get<std::string>());
}

void AssetBundle::Unload(bool /*unloadAllLoadedObjects*/) { m_unloaded = true; }

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> out;
  // key() needs an object iterator; LoadManifest ensures that by refusing any other kind of table.
  for (auto it = m_deps.begin(); it != m_deps.end(); ++it) out.push_back(it.key());
  return out;
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundleName) const {
  std::vector<std::string> out;
  auto it = m_deps.find(bundleName);
  if (it == m_deps.end() || !it->is_array()) return out;
  for (const auto& d : *it)
    if (d.is_string()) out.push_back(d.get<std::string>());
  return out;
}

}  // namespace Rindle::Core::Loader
