/*
 * Keeps the player's record in memory and moves it, along with other text by key, to and from
 * PlayerPrefs. Init loads the record through ReadUserInfo, which also counts the start; the new
 * count reaches the preferences only when SaveUserInfo is called. ReadJson and WriteJson pass
 * plain text by key and do not touch the record.
 */
#include "Scripts/Manager/SaveManager.h"
#include "engine/io/JsonText.h"

#include <limits>

#include "Scripts/Core/NuboConsole.h"
#include "engine/core/Registry.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Rindle::Manager {

namespace {
constexpr const char* kUserInfoKey = "UserInfo";
}

void SaveManager::Init() {
  MonoSingleton<SaveManager>::Init();
  ReadUserInfo();
}

void SaveManager::ReadUserInfo() {
  Rindle::Model::UserInfo info;
  bool made = false;
  if (engine::PlayerPrefs::HasKey(kUserInfoKey)) {
    std::string text = engine::PlayerPrefs::GetString(kUserInfoKey);
    auto json = engine::json::Parse(text);
    // A discarded parse result and valid JSON of another kind, such as an array, both leave made
    // false and so end in the fresh record.
    if (!json.is_discarded() && json.is_object()) {
      info = Rindle::Model::UserInfo::FromJson(json);
      made = true;
    } else {
      // The stored text stays as it is (the game never writes the record); this run goes on
      // with a fresh record.
      NuboConsole::LogError("UserInfo is not a JSON object; a new record is used");
    }
  }
  if (!made) {
    info.UserId = engine::Platform::deviceUniqueIdentifier();
    Rindle::Model::TimeData now = Rindle::Model::TimeData::Now();
    // Both times come from one clock reading, so they are equal in a fresh record.
    info.curLogin = now;
    info.lastLogin = now;
  }
  m_userInfo = std::move(info);
  // A stored count at the top of the range stays there rather than wrapping.
  if (m_userInfo.playCount < std::numeric_limits<int>::max()) m_userInfo.playCount += 1;
}

void SaveManager::SaveUserInfo() { engine::PlayerPrefs::SetString(kUserInfoKey, m_userInfo.ToJson().dump()); }

void SaveManager::ReadConfig() {
  if (!engine::PlayerPrefs::HasKey("GameConfig")) return;
  auto json = engine::json::Parse(engine::PlayerPrefs::GetString("GameConfig"));
  (void)json;
}

// A missing key gives empty text, just as a stored empty string does.
std::string SaveManager::ReadJson(const std::string& key) { return engine::PlayerPrefs::GetString(key, ""); }

void SaveManager::WriteJson(const std::string& key, const std::string& json) {
  if (debug) return;
  engine::PlayerPrefs::SetString(key, json);
}

std::string SaveManager::CombinePath(const std::string& fileName) {
  return engine::Platform::persistentDataPath() + "/" + fileName + ".txt";
}

void SaveManager::VisitFields(engine::FieldVisitor& visitor) { visitor.Field("debug", debug); }

}  // namespace Rindle::Manager
