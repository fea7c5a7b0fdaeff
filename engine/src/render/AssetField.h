#pragma once
// Asset fields of render and UI components (sprites, materials).
//
// Two things beyond the kernel's plain asset field: an asset made by code (a sprite over a
// painted texture, a renderer's own material copy) has no resource path, so it is given a
// "#asset:<id>" path that Instantiate's copy resolves back to the same shared asset; and a
// sprite path with no picture behind it is remembered, so the component can draw a
// placeholder named after it.
#include <memory>
#include <string>

#include "engine/core/Registry.h"

namespace engine::renderdetail {

std::string RuntimeAssetPath(const std::shared_ptr<Object>& asset);
std::shared_ptr<Object> FindRuntimeAsset(const std::string& path);
bool IsRuntimeAssetPath(const std::string& path);

template <class T>
class AssetField final : public AssetAccess {
 public:
  AssetField(std::shared_ptr<T>& asset, std::string* missingPath = nullptr) : m_asset(asset), m_missing(missingPath) {}
  std::string Path() const override {
    if (m_missing && !m_missing->empty() && (!m_asset || IsPlaceholder())) return *m_missing;
    if (!m_asset) return {};
    std::string p = detail::AssetPathOf(m_asset.get());
    return p.empty() ? RuntimeAssetPath(m_asset) : p;
  }
  bool Load(const std::string& path) override {
    if (m_missing) m_missing->clear();
    if (IsRuntimeAssetPath(path)) {
      m_asset = std::dynamic_pointer_cast<T>(FindRuntimeAsset(path));
      return m_asset != nullptr;
    }
    m_asset = path.empty() ? nullptr : std::dynamic_pointer_cast<T>(detail::LoadAssetForField(path, typeid(T)));
    if (!m_asset && m_missing) *m_missing = path;
    return m_asset != nullptr || path.empty();
  }

 private:
  bool IsPlaceholder() const {
    if constexpr (requires(const T& t) { t.isPlaceholder(); }) return m_asset && m_asset->isPlaceholder();
    return false;
  }
  std::shared_ptr<T>& m_asset;
  std::string* m_missing;
};

}  // namespace engine::renderdetail
