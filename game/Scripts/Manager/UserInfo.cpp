/*
 * Converts the user record to and from JSON field by field, so one unreadable value does not cost
 * the others.
 */
#include "Scripts/Manager/UserInfo.h"

#include "Scripts/Data/RecordReader.h"

namespace Rindle::Model {

nlohmann::ordered_json UserInfo::ToJson() const {
  nlohmann::ordered_json j;
  j["UserId"] = UserId;
  // A missing date is written as an explicit null, which FromJson skips, so it comes back empty.
  j["lastLogin"] = lastLogin ? lastLogin->ToJson() : nlohmann::ordered_json();
  j["curLogin"] = curLogin ? curLogin->ToJson() : nlohmann::ordered_json();
  j["playCount"] = playCount;
  j["rewardCount"] = rewardCount;
  return j;
}

UserInfo UserInfo::FromJson(const nlohmann::ordered_json& json) {
  UserInfo u;
  // Anything but an object, such as an array or null, gives a record of defaults.
  if (!json.is_object()) return u;
  Data::ReadRecordField(json, "UserId", u.UserId, "UserInfo");
  for (auto [key, field] : {std::pair{"lastLogin", &u.lastLogin}, std::pair{"curLogin", &u.curLogin}}) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) continue;
    if (it->is_object()) {
      *field = TimeData::FromJson(*it);
    } else {
      // The field is left alone here and stays empty, as u is new.
      NuboConsole::LogError(std::string("UserInfo.") + key + " cannot be read from " + it->dump() +
                            "; read as default");
    }
  }
  Data::ReadRecordField(json, "playCount", u.playCount, "UserInfo");
  Data::ReadRecordField(json, "rewardCount", u.rewardCount, "UserInfo");
  return u;
}

}  // namespace Rindle::Model
