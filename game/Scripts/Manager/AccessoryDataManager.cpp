/*
 * Loads one JSON table per accessory type into a map and answers placement lookups from it. Init
 * builds each path, loads the text and passes it to Parse; lookups read only the map, so they find
 * nothing until Init or Parse has run.
 */
#include "Scripts/Manager/AccessoryDataManager.h"

#include <exception>
#include <stdexcept>

#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"

namespace Rindle::Manager {

using Component::AccessoryType;

// For Hat this gives "TextAsset/DefaultInfo/HatInfo". The format must contain {0}, as replace
// throws when find fails.
std::string AccessoryDataManager::TablePath(AccessoryType type) {
  std::string path = PATH_FORMAT;
  path.replace(path.find("{0}"), 3, Component::AccessoryTypeName(type));
  return path;
}

void AccessoryDataManager::Init() {
  Singleton<AccessoryDataManager>::Init();
  for (AccessoryType type : Component::kAllAccessoryTypes) {
    auto asset = engine::Resources::Load<engine::TextAsset>(TablePath(type));
    if (!asset) {
      engine::Log::Error(TablePath(type) + ": accessory table missing");
      continue;
    }
    Parse(type, asset->text());
  }
}

void AccessoryDataManager::Parse(AccessoryType type, const std::string& json) {
  // An empty array "[]" has two characters and stops here too, leaving rows parsed earlier in
  // place.
  if (ToolsByTovik::MyTools::IsNull(json) || json.size() <= 2) return;
  try {
    auto array = nlohmann::ordered_json::parse(json);
    if (!array.is_array()) throw std::invalid_argument("not a JSON array");
    // Rows collect in a local list and are stored only after all have converted, so one bad row
    // rejects its whole table.
    std::vector<Model::AccessoryInfos> rows;
    rows.reserve(array.size());
    for (auto& element : array) rows.push_back(element.get<Model::AccessoryInfos>());
    allAccessoryInfos[type] = std::move(rows);
  } catch (const std::exception& e) {
    // One broken table must not take the others down: its type keeps no rows.
    engine::Log::Error(TablePath(type) + ": " + e.what());
  }
}

bool AccessoryDataManager::TryGetInfoOfCharacter(AccessoryType type, int32_t id, const std::string& key,
                                                 Model::AccInfoOfCharacter& info) const {
  info = Model::AccInfoOfCharacter{};
  auto table = allAccessoryInfos.find(type);
  if (table == allAccessoryInfos.end()) return false;
  for (const auto& row : table->second) {
    if (row.id != id) continue;
    auto it = row.infos.find(key);
    // The first row with the id decides; a later row with the same id is not searched.
    if (it == row.infos.end()) return false;
    info = it->second;
    return true;
  }
  return false;
}

}  // namespace Rindle::Manager
