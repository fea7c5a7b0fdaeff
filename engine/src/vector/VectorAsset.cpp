#include "engine/vector/VectorAsset.h"

#include "engine/core/Resources.h"

namespace engine {

void RegisterVectorAssets() {
  Resources::RegisterLoader<VectorPictureAsset>(
      "vector picture", {".svg"}, [](const AssetFile& file) -> std::shared_ptr<Object> {
        std::string text;
        if (!file.ReadBytes(text)) return nullptr;
        auto picture = ParseSvg(text, file.resourcePath);
        if (!picture) return nullptr;
        // The asset is named like the file, as the other kinds are.
        std::string name = file.resourcePath.substr(file.resourcePath.find_last_of('/') + 1);
        return std::make_shared<VectorPictureAsset>(name, std::move(*picture));
      });
}

}  // namespace engine
