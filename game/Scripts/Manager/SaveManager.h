#pragma once
// The save store: the user record, and text by key in the preferences store.
#include <string>

#include "Scripts/Core/MonoSingleton.h"
#include "Scripts/Manager/UserInfo.h"

namespace Rindle::Manager {

class SaveManager : public Core::MonoSingleton<SaveManager> {
 public:
  // When set, WriteJson writes nothing (editor field).
  bool debug = false;

  Rindle::Model::UserInfo& UserInfo() { return m_userInfo; }
  void SetUserInfo(Rindle::Model::UserInfo info) { m_userInfo = std::move(info); }

  void Init() override;
  // Reads the stored record (or makes one for a first run) and counts this start, in memory.
  void ReadUserInfo();
  void SaveUserInfo();
  void ReadConfig();
  void SaveConfig() {}
  void ResetWorldData() {}
  std::string ReadJson(const std::string& key);
  void WriteJson(const std::string& key, const std::string& json);
  std::string CombinePath(const std::string& fileName);

  void VisitFields(engine::FieldVisitor& visitor) override;

 private:
  Rindle::Model::UserInfo m_userInfo;
};

}  // namespace Rindle::Manager
