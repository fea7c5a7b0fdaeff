#include "NuboPlugins/NuboUser/NuboUser.h"

#include "NuboPlugins/NuboUser/NuboUserClient.h"

namespace Vessa::UC {

namespace {

bool s_inited = false;
std::shared_ptr<INuboUserClient> s_client;

}  // namespace

bool NuboUser::inited() { return s_inited; }
const std::shared_ptr<INuboUserClient>& NuboUser::client() { return s_client; }

void NuboUser::DoInit() {
  if (s_inited) return;
  s_inited = true;
  s_client = NuboUserClient::Create();
}

void NuboUser::ResetForTests() {
  s_inited = false;
  s_client.reset();
}

INuboUserClient& NuboUser::Client() {
  if (!s_client) DoInit();
  return *s_client;
}

void NuboUser::ShowUC() { Client().ShowUC(); }
void NuboUser::ShowPrivacy() { Client().ShowPrivacy(); }
void NuboUser::ShowProtocol() { Client().ShowProtocol(); }
void NuboUser::ShowParentVerify(std::function<void()> callback) { Client().ShowParentVerify(std::move(callback)); }
void NuboUser::ShowPrivacyAtFirst(std::function<void()> callback) { Client().ShowPrivacyAtFirst(std::move(callback)); }
bool NuboUser::IsLogined() { return Client().IsLogined(); }
void NuboUser::ShowFirstParentSetting() { Client().ShowFirstParentSetting(); }
void NuboUser::LogEvent(const std::string& name) { Client().LogEvent(name); }
void NuboUser::LogEvent(const std::string& name, const std::string& propertyName, const std::string& value) {
  Client().LogEvent(name, propertyName, value);
}
void NuboUser::LogEvent(const std::string& name, const std::string& propertyName, int value) {
  Client().LogEvent(name, propertyName, value);
}
void NuboUser::LogEvent(const std::string& name, const std::string& propertyName, float value) {
  Client().LogEvent(name, propertyName, value);
}
void NuboUser::LogEvent(const std::string& name, const std::string& propertyName, double value) {
  Client().LogEvent(name, propertyName, value);
}
void NuboUser::LogEvent(const std::string& name, const std::string& propertyName, bool value) {
  Client().LogEvent(name, propertyName, value);
}

}  // namespace Vessa::UC
