#pragma once
// Rows of the accessory placement tables: for one accessory id, where it sits on each character
// (keyed by the character's instanceId), as a scale and an offset from the attach point.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"

namespace Rindle::Model {

class AccInfoOfCharacter {
 public:
  std::string name;
  float localScale = 0;
  engine::Vector3 localPosition{0, 0, 0};
  // Read and not used.
  float backScale = 0;
  engine::Vector3 backPos{0, 0, 0};
};

class AccessoryInfos {
 public:
  int32_t id = 0;
  std::map<std::string, AccInfoOfCharacter> infos;
};

// Field by field from a table row; absent fields keep their defaults. Throws
// nlohmann::json::exception for a value of the wrong type.
void from_json(const nlohmann::ordered_json& j, AccInfoOfCharacter& info);
void from_json(const nlohmann::ordered_json& j, AccessoryInfos& infos);

}  // namespace Rindle::Model
