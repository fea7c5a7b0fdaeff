#pragma once
// The user record, kept in the preferences under "UserInfo" as JSON. Read at every start; the
// game's flow never writes it.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Scripts/Manager/TimeData.h"

namespace Rindle::Model {

class UserInfo {
 public:
  std::string UserId;
  std::optional<TimeData> lastLogin;  // empty: no date
  std::optional<TimeData> curLogin;
  int playCount = 0;
  int rewardCount = 0;  // carried in the record; nothing reads or changes it

  nlohmann::ordered_json ToJson() const;
  // By key names: missing keys keep their defaults (empty text, no date, zero), values of the
  // wrong kind are logged and read as the default.
  static UserInfo FromJson(const nlohmann::ordered_json& json);
};

}  // namespace Rindle::Model
