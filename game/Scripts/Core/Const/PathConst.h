#pragma once
// Resource folders, and the per-scene asset path builder.
#include <string>
#include <string_view>

namespace Rindle {

enum class AssetsType { prefab = 0, dragonbones = 1, audio = 2, sprite = 3, svg = 4 };

class PathConst {
 public:
  static constexpr std::string_view SPRITEPATH = "Atlas/";
  static constexpr std::string_view PREFABSPATH = "Prefabs/";
  static constexpr std::string_view DRAGONBONESPATH = "DragonBones/";
  static constexpr std::string_view AUDIOPATH = "Audio/";
  static constexpr std::string_view SVGPATH = "SVG/";
  static constexpr std::string_view TEXTASSET = "TextAsset/";
  static constexpr std::string_view MATERIALPATH = "Material/";
  static constexpr std::string_view FONTPATH = "Fonts/";
  static constexpr std::string_view BUNDLEPATH = "Assets/AssetsBundle/";

  // Folder of the kind + scene + "/" + name; an empty scene name means the active scene.
  // An unknown kind is logged and gives scene + "/" + name.
  static std::string GetABName(std::string_view name, AssetsType assetsType, std::string_view sceneName = {});
};

}  // namespace Rindle
