/*
 * Builds configuration objects from JSON records in the resource store. Both loaders return null
 * only for an absent record; a malformed one still yields an object with defaults or whatever
 * could be read.
 */
#include "Scripts/Data/GameConfig.h"

#include "Scripts/Data/RecordReader.h"
#include "engine/core/Resources.h"

namespace Rindle::Data {

GameConfig GameConfig::FromJson(const nlohmann::ordered_json& json) {
  GameConfig c;
  ReadRecordField(json, "platformId", c.platformId, "GameConfig");
  ReadRecordField(json, "tag", c.tag, "GameConfig");
  ReadRecordField(json, "storePlatform", c.storePlatform, "GameConfig");
  ReadRecordField(json, "dataVersion", c.dataVersion, "GameConfig");
  ReadRecordField(json, "assetVersion", c.assetVersion, "GameConfig");
  ReadRecordField(json, "scriptVersion", c.scriptVersion, "GameConfig");
  return c;
}

std::shared_ptr<GameConfig> GameConfig::Load(const std::string& path) {
  auto record = engine::Resources::Load<engine::DataRecord>(path);
  if (!record) return nullptr;
  return std::make_shared<GameConfig>(FromJson(record->json()));
}

std::shared_ptr<GameData> GameData::Load(const std::string& path) {
  auto record = engine::Resources::Load<engine::DataRecord>(path);
  if (!record) return nullptr;
  auto data = std::make_shared<GameData>();
  const auto& j = record->json();
  // Without a "list" array the result is an empty list. Entries that are not strings are skipped
  // and later ones move up: ["a", 3, "b"] becomes a, b.
  if (auto it = j.find("list"); j.is_object() && it != j.end() && it->is_array())
    for (const auto& e : *it)
      if (e.is_string()) data->list.push_back(e.get<std::string>());
  return data;
}

}  // namespace Rindle::Data
