/*
 * Keeps one counted entry per bundle name in dicRef: adding a held name again raises its count,
 * and removal lowers it until, at zero or less, the bundle is unloaded and the entry dropped.
 * Lookups also erase an entry whose bundle is null or already unloaded, so even a query can change
 * the table.
 */
#include "Scripts/Core/Loader/RefrenceManager.h"

#include <cstdlib>

namespace Rindle::Manager {

void RefrenceManager::AddRefrenceCount(const std::shared_ptr<Core::Loader::AssetBundle>& ab,
                                       const std::string& ABName) {
  if (ABName.empty() || !ab) return;
  auto it = dicRef.find(ABName);
  // A repeat only counts; the bundle passed with it is not stored.
  if (it != dicRef.end()) {
    it->second.count += 1;
    return;
  }
  dicRef[ABName] = RefrenceCount{ab, ABName, 1};
}

void RefrenceManager::AddCount(const std::string& ABName, int value) {
  if (ABName.empty()) return;
  auto it = dicRef.find(ABName);
  if (it != dicRef.end()) it->second.count += value;
}

void RefrenceManager::RemoveRefrenceCont(const std::string& ABName, int value) {
  auto it = dicRef.find(ABName);
  if (it == dicRef.end()) return;
  // The sign of value is ignored: from a count of 3, both 2 and -2 leave 1.
  it->second.count -= std::abs(value);
  if (it->second.count <= 0) {
    if (it->second.assetbundle) it->second.assetbundle->Unload(true);
    dicRef.erase(it);
  }
}

std::shared_ptr<Core::Loader::AssetBundle> RefrenceManager::GetAssetBundleByName(const std::string& ABName) {
  auto it = dicRef.find(ABName);
  if (it == dicRef.end()) return nullptr;
  if (!it->second.assetbundle || it->second.assetbundle->unloaded()) {
    dicRef.erase(it);
    return nullptr;
  }
  return it->second.assetbundle;
}

bool RefrenceManager::ISContainsABByName(const std::string& ABName) { return GetAssetBundleByName(ABName) != nullptr; }

}  // namespace Rindle::Manager
