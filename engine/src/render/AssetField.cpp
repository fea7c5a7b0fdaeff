/*
 * Gives assets without a resource path a textual one built from their instance id, and finds them
 * again through a table of weak pointers.
 */
#include "render/AssetField.h"

#include <unordered_map>

namespace engine::renderdetail {

namespace {
constexpr const char* kPrefix = "#asset:";
std::unordered_map<int, std::weak_ptr<Object>>& Table() {
  static std::unordered_map<int, std::weak_ptr<Object>> table;
  return table;
}
}  // namespace

std::string RuntimeAssetPath(const std::shared_ptr<Object>& asset) {
  auto& table = Table();
  // Forget assets nobody holds any more before the table grows.
  if (table.size() > 4096) std::erase_if(table, [](const auto& e) { return e.second.expired(); });
  // The weak pointer does not keep the asset alive; once its owners are gone, the path resolves to
  // null.
  table[asset->GetInstanceID()] = asset;
  return kPrefix + std::to_string(asset->GetInstanceID());
}

bool IsRuntimeAssetPath(const std::string& path) { return path.rfind(kPrefix, 0) == 0; }

std::shared_ptr<Object> FindRuntimeAsset(const std::string& path) {
  if (!IsRuntimeAssetPath(path)) return nullptr;
  try {
    // The prefix is 7 characters, so "#asset:12" gives id 12. Text that is no number, or too large
    // for int, makes stoi throw, which counts as not found.
    int id = std::stoi(path.substr(std::char_traits<char>::length(kPrefix)));
    auto it = Table().find(id);
    return it == Table().end() ? nullptr : it->second.lock();
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace engine::renderdetail
