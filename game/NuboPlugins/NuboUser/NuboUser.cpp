#include "NuboPlugins/NuboUser/NuboUser.h"

#include "NuboPlugins/NuboUser/NuboUserClient.h"
#include "engine/log/Log.h"

namespace Vessa::UC {

namespace {

bool s_inited = false;
// Null until the first DoInit and again after ResetForTests; client() hands it out as it is,
// without making one.
std::shared_ptr<INuboUserClient> s_client;

// Stands in when the real client could not be made: the user centre is gone for this run,
// the game goes on (the privacy step continues at once, as the desktop client does).
class UnavailableClient final : public INuboUserClient {
 public:
  void ShowUC() override {}
  void ShowPrivacy() override {}
  void ShowProtocol() override {}
  // Drops the callback unrun: with nobody to ask, whatever waits for a parent's consent stays
  // locked, unlike the privacy step below.
  void ShowParentVerify(std::function<void()>) override {}
  void ShowPrivacyAtFirst(std::function<void()> onPrivacyAgreed) override {
    if (onPrivacyAgreed) onPrivacyAgreed();
  }
  bool IsLogined() override { return false; }
  void ShowFirstParentSetting() override {}
  void LogEvent(const std::string&) override {}
  void LogEvent(const std::string&, const std::string&, const std::string&) override {}
  void LogEvent(const std::string&, const std::string&, int) override {}
  void LogEvent(const std::string&, const std::string&, float) override {}
  void LogEvent(const std::string&, const std::string&, double) override {}
  void LogEvent(const std::string&, const std::string&, bool) override {}
};

}  // namespace

bool NuboUser::inited() { return s_inited; }
const std::shared_ptr<INuboUserClient>& NuboUser::client() { return s_client; }

void NuboUser::DoInit() {
  if (s_inited) return;
  try {
    s_client = NuboUserClient::Create();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("NuboUser: the user centre could not start: ") + e.what());
    s_client = std::make_shared<UnavailableClient>();
  }
  s_inited = true;
}

void NuboUser::ResetForTests() {
  s_inited = false;
  s_client.reset();
}

// The dereference holds because DoInit either leaves a client in place or throws.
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
