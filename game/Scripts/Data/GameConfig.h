#pragma once
// Authored configuration records, loaded by path from the resource store.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Rindle::Data {

// "Data/Config": platformId builds the iOS store links; storePlatform is read by the rate-us
// button; the rest is carried only.
class GameConfig {
 public:
  int platformId = 0;
  std::string tag;
  std::string storePlatform;
  std::string dataVersion;
  std::string assetVersion;
  std::string scriptVersion;

  static GameConfig FromJson(const nlohmann::ordered_json& json);
  // Null when the record is absent.
  static std::shared_ptr<GameConfig> Load(const std::string& path);
};

// "Data/musicgame" is one of these; nothing reads its list.
class GameData {
 public:
  std::vector<std::string> list;
  static std::shared_ptr<GameData> Load(const std::string& path);
};

// Nothing loads it.
class FoodAssetData {
 public:
  std::vector<std::vector<int>> compoundList;
};

}  // namespace Rindle::Data
