#pragma once
// File extensions handed to the asset loader together with a path.
#include <string_view>

namespace Rindle {

class Ext {
 public:
  static constexpr std::string_view ASSET = ".asset";
  static constexpr std::string_view AUDIO = ".mp3";
  static constexpr std::string_view SPRITE = ".png";
  static constexpr std::string_view TEXTASSET = ".txt";
  static constexpr std::string_view PREFABS = ".prefab";
  static constexpr std::string_view MATERIAL = ".mat";
  static constexpr std::string_view FONT = ".TTF";
  static constexpr std::string_view JSON = ".json";
};

}  // namespace Rindle
