/*
 * Stands in for two plugins: a user centre with its pages and parent check, and a second analytics
 * channel. User-centre calls are logged, and pages either open a configured address or just write
 * a log line. The parent check answers later on the plugin thread with a preset result. Analytics
 * events go to the call log and to an event recorder, marked with the source "appanalytics".
 */
#include "sdk/FakeAppManagerPlugin.h"

#include "engine/log/Log.h"
#include "sdk/Device.h"
#include "sdk/UrlOpener.h"

namespace sdk {

template <>
std::shared_ptr<IAppManagerPlugin> MakeDefault<IAppManagerPlugin>() {
  return std::make_shared<FakeAppManagerPlugin>();
}
template <>
std::shared_ptr<IAppAnalyticsPlugin> MakeDefault<IAppAnalyticsPlugin>() {
  return std::make_shared<FakeAppAnalyticsPlugin>();
}

FakeAppManagerPlugin::FakeAppManagerPlugin() = default;
// The parent-check task uses `this`, so the thread stops before the members are destroyed.
FakeAppManagerPlugin::~FakeAppManagerPlugin() { m_thread.Stop(); }

std::string FakeAppManagerPlugin::GetVessaID() {
  m_log.Record("getVessaID");
  // Follows Device(), so pinning a device with SetDevice also fixes this id.
  return "vessa-" + Device().deviceId;
}

void FakeAppManagerPlugin::ChangeActivity(std::weak_ptr<IRemoteClient> client) {
  m_log.Record("changeActivity");
  std::lock_guard lock(m_mutex);
  m_client = std::move(client);
}

void FakeAppManagerPlugin::ShowUC() {
  m_log.Record("showUC");
  engine::Log::Info("user centre: the user-centre page would open here");
}

void FakeAppManagerPlugin::ShowPrivacy() {
  m_log.Record("showPrivacy");
  std::string url;
  {
    std::lock_guard lock(m_mutex);
    // Copied under the lock and opened after it, so the URL opener never runs while m_mutex is
    // held.
    url = m_privacyUrl;
  }
  if (url.empty())
    engine::Log::Info("user centre: privacy page (no address configured)");
  else
    UrlOpener()->OpenURL(url);
}

void FakeAppManagerPlugin::ShowProtocol() {
  m_log.Record("showProtocol");
  std::string url;
  {
    std::lock_guard lock(m_mutex);
    url = m_protocolUrl;
  }
  if (url.empty())
    engine::Log::Info("user centre: terms page (no address configured)");
  else
    UrlOpener()->OpenURL(url);
}

// The task owns `client` until it has run or been dropped, whereas ChangeActivity keeps only a
// weak reference. The result and delay are copied now, so SetParentVerifyResult affects later
// checks only.
void FakeAppManagerPlugin::NeedParentVerify(std::shared_ptr<IRemoteClient> client) {
  m_log.Record("needParentVerify");
  bool passes;
  double delay;
  {
    std::lock_guard lock(m_mutex);
    passes = m_verifyPasses;
    delay = m_verifyDelay;
  }
  Post(
      [this, passes, client] {
        // Only a pass reaches the client. A refusal is logged as "parentGateClosed" with the
        // callback flag off, because no callback is made, so the caller must not wait for an
        // answer.
        m_log.Record(passes ? "onParentVerified" : "parentGateClosed", nlohmann::ordered_json::object(), passes);
        if (passes && client) client->OnParentVerified();
      },
      delay);
}

bool FakeAppManagerPlugin::NeedLogin() {
  bool answer = m_needLogin;
  m_log.Record("needLogin", {{"answer", answer}});
  return answer;
}

void FakeAppManagerPlugin::ShowFirstSetting() {
  m_log.Record("showFirstSetting");
  engine::Log::Info("user centre: first parent setting would show here");
}

void FakeAppManagerPlugin::SetParentVerifyResult(bool passes, double delaySeconds) {
  std::lock_guard lock(m_mutex);
  m_verifyPasses = passes;
  m_verifyDelay = delaySeconds;
}

void FakeAppManagerPlugin::SetPageUrls(std::string privacyUrl, std::string protocolUrl) {
  std::lock_guard lock(m_mutex);
  m_privacyUrl = std::move(privacyUrl);
  m_protocolUrl = std::move(protocolUrl);
}

void FakeAppAnalyticsPlugin::Start() {
  m_log.Record("start");
  // Only sets a flag: LogEvent records events whether or not Start has run.
  m_started = true;
}

void FakeAppAnalyticsPlugin::LogEvent(const std::string& name) {
  m_log.Record("logEvent", {{"name", name}});
  AnalyticsRecord r;
  r.name = name;
  r.source = "appanalytics";
  r.time = SdkClockSeconds();
  m_recorder.Add(std::move(r));
}

void FakeAppAnalyticsPlugin::LogEvent(const std::string& name, const std::string& propertyName,
                                      const PluginValue& value) {
  // Turns whichever type the variant holds into the matching JSON type, so the log and the record
  // keep it.
  nlohmann::ordered_json typed = std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
  m_log.Record("logEvent", {{"name", name}, {"property", propertyName}, {"value", typed}});
  AnalyticsRecord r;
  r.name = name;
  r.parameterName = propertyName;
  r.typedValue = typed;
  // The plain float field is filled only for a float. Other types are found in typedValue, which
  // ToJsonLine prefers anyway.
  if (const float* f = std::get_if<float>(&value)) r.value = *f;
  r.source = "appanalytics";
  r.time = SdkClockSeconds();
  m_recorder.Add(std::move(r));
}

}  // namespace sdk
