/*
 * Reads a sound table from JSON, one entry per element of the "infos" array in its order; input
 * without that array gives an empty table.
 */
#include "Scripts/Data/SoundData.h"

#include "Scripts/Data/RecordReader.h"

SoundData SoundData::FromJson(const nlohmann::ordered_json& json) {
  SoundData data;
  auto it = json.is_object() ? json.find("infos") : json.end();
  if (!json.is_object() || it == json.end() || !it->is_array()) return data;
  for (const auto& e : *it) {
    // A fresh entry for each element, so a missing field gets its default and not the previous
    // sound's value. An element that is not an object still adds a default entry.
    SoundInfo info;
    Rindle::Data::ReadRecordField(e, "name", info.name, "SoundInfo");
    Rindle::Data::ReadRecordField(e, "index", info.index, "SoundInfo");
    Rindle::Data::ReadRecordField(e, "abPath", info.abPath, "SoundInfo");
    Rindle::Data::ReadRecordField(e, "loadFinish", info.loadFinish, "SoundInfo");
    Rindle::Data::ReadRecordField(e, "isCommon", info.isCommon, "SoundInfo");
    data.infos.push_back(std::move(info));
  }
  return data;
}

std::shared_ptr<SoundData> SoundData::Load(const std::string& path) {
  auto record = engine::Resources::Load<engine::DataRecord>(path);
  if (!record) return nullptr;
  return std::make_shared<SoundData>(FromJson(record->json()));
}
