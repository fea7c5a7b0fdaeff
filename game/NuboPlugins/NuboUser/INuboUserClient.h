/*
 * Declares a purely abstract client, so a concrete class has to implement each call, including all
 * the LogEvent forms.
 */
#pragma once
// What the user-centre facade asks of its client.
#include <functional>
#include <string>

namespace Vessa::UC {

class INuboUserClient {
 public:
  // Virtual so that deleting a client through this interface runs the implementing class's
  // destructor.
  virtual ~INuboUserClient() = default;
  virtual void ShowUC() = 0;
  virtual void ShowPrivacy() = 0;
  virtual void ShowProtocol() = 0;
  virtual void ShowParentVerify(std::function<void()> callback) = 0;
  virtual void ShowPrivacyAtFirst(std::function<void()> onPrivacyAgreed) = 0;
  virtual bool IsLogined() = 0;
  virtual void ShowFirstParentSetting() = 0;
  virtual void LogEvent(const std::string& name) = 0;
  // The value's type selects the overload: 0.5f goes to float and 0.5 to double. A bare string
  // literal goes to bool, since that built-in conversion beats the one to std::string; text has to
  // be passed as a std::string.
  virtual void LogEvent(const std::string& name, const std::string& propertyName, const std::string& value) = 0;
  virtual void LogEvent(const std::string& name, const std::string& propertyName, int value) = 0;
  virtual void LogEvent(const std::string& name, const std::string& propertyName, float value) = 0;
  virtual void LogEvent(const std::string& name, const std::string& propertyName, double value) = 0;
  virtual void LogEvent(const std::string& name, const std::string& propertyName, bool value) = 0;
};

}  // namespace Vessa::UC
