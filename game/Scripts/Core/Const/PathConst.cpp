/*
 * Joins the kind's folder, the scene and the asset name into a resource path, without adding an
 * extension: sprite "cup" in scene "Lab" gives "Atlas/Lab/cup".
 */
#include "Scripts/Core/Const/PathConst.h"

#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace Rindle {

std::string PathConst::GetABName(std::string_view name, AssetsType assetsType, std::string_view sceneName) {
  std::string scene(sceneName);
  // With no scene passed, the result depends on the scene active at the time of the call.
  if (scene.empty()) scene = engine::SceneManager::GetActiveScene().name();
  std::string_view folder;
  switch (assetsType) {
    case AssetsType::prefab: folder = PREFABSPATH; break;
    case AssetsType::dragonbones: folder = DRAGONBONESPATH; break;
    case AssetsType::audio: folder = AUDIOPATH; break;
    case AssetsType::sprite: folder = SPRITEPATH; break;
    case AssetsType::svg: folder = SVGPATH; break;
    default:
      engine::Log::Error("未知资源！！！" + std::to_string(static_cast<int>(assetsType)));
      return scene + "/" + std::string(name);
  }
  return std::string(folder) + scene + "/" + std::string(name);
}

}  // namespace Rindle
