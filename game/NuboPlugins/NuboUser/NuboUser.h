#pragma once
// Static facade over the user-centre client (the maker's app-manager and analytics
// plugins). DoInit is the start-up hook that makes the client; a call that comes before it
// makes the client first. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "NuboPlugins/NuboUser/INuboUserClient.h"

namespace Vessa::UC {

class NuboUser {
 public:
  static bool inited();
  static const std::shared_ptr<INuboUserClient>& client();

  // Once per run: marks the facade inited and makes the client.
  static void DoInit();

  static void ShowUC();
  static void ShowPrivacy();
  static void ShowProtocol();
  // `callback` runs on the main thread once the parent has been verified.
  static void ShowParentVerify(std::function<void()> callback);
  // Continues at once: `callback` runs before this returns.
  static void ShowPrivacyAtFirst(std::function<void()> callback);
  static bool IsLogined();
  static void ShowFirstParentSetting();
  static void LogEvent(const std::string& name);
  static void LogEvent(const std::string& name, const std::string& propertyName, const std::string& value);
  // Keeps a text literal a text (it would otherwise convert to bool).
  static void LogEvent(const std::string& name, const std::string& propertyName, const char* value) {
    LogEvent(name, propertyName, std::string(value ? value : ""));
  }
  static void LogEvent(const std::string& name, const std::string& propertyName, int value);
  static void LogEvent(const std::string& name, const std::string& propertyName, float value);
  static void LogEvent(const std::string& name, const std::string& propertyName, double value);
  static void LogEvent(const std::string& name, const std::string& propertyName, bool value);

  // Tests: back to not inited, no client.
  static void ResetForTests();

 private:
  static INuboUserClient& Client();
};

}  // namespace Vessa::UC
