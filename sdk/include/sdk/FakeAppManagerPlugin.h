#pragma once
// Desktop user-centre plugins. The pages are logged (and opened with the URL opener when their
// address is configured); the parent gate passes or fails as scripted, answering on the
// plugin's own thread; the analytics plugin records into an EventRecorder like the analytics
// SDK's fake.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/AppManagerPlugin.h"
#include "sdk/CallLog.h"
#include "sdk/CallbackThread.h"
#include "sdk/FakeAnalytics.h"

namespace sdk {

class FakeAppManagerPlugin : public IAppManagerPlugin, public std::enable_shared_from_this<FakeAppManagerPlugin> {
 public:
  FakeAppManagerPlugin();
  ~FakeAppManagerPlugin() override;

  std::string GetVessaID() override;  // "vessa-" + the device id
  void ChangeActivity(std::weak_ptr<IRemoteClient> client) override;
  void ShowUC() override;
  void ShowPrivacy() override;
  void ShowProtocol() override;
  void NeedParentVerify(std::shared_ptr<IRemoteClient> client) override;
  bool NeedLogin() override;
  void ShowFirstSetting() override;

  // --- scripting ---
  void SetParentVerifyResult(bool passes, double delaySeconds = 0.05);
  void SetNeedLogin(bool needLogin) { m_needLogin = needLogin; }
  // Addresses of the privacy and terms pages (configuration); empty: only logged.
  void SetPageUrls(std::string privacyUrl, std::string protocolUrl);

  std::shared_ptr<IRemoteClient> boundClient() const { return m_client.lock(); }
  const CallLog& calls() const { return m_log; }
  CallLog& calls() { return m_log; }
  CallbackThread& thread() { return m_thread; }
  bool WaitIdle(double timeoutSeconds = 2.0) { return m_thread.WaitIdle(timeoutSeconds); }

 private:
  // Every answer goes through here: it keeps the fake alive while it runs.
  CallbackThread::TaskId Post(CallbackThread::Task task, double delaySeconds = 0.0) {
    return m_thread.Post(Guarded(this, std::move(task)), delaySeconds);
  }

  CallLog m_log{"appmanager"};
  mutable std::mutex m_mutex;
  std::weak_ptr<IRemoteClient> m_client;
  bool m_verifyPasses = true;
  double m_verifyDelay = 0.05;
  std::atomic<bool> m_needLogin{false};
  std::string m_privacyUrl, m_protocolUrl;
  CallbackThread m_thread{"appmanager-plugin"};  // last: stops first
};

class FakeAppAnalyticsPlugin : public IAppAnalyticsPlugin {
 public:
  void Start() override;
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::string& propertyName, const PluginValue& value) override;

  bool started() const { return m_started; }
  EventRecorder& recorder() { return m_recorder; }
  const CallLog& calls() const { return m_log; }
  CallLog& calls() { return m_log; }

 private:
  CallLog m_log{"appanalytics"};
  EventRecorder m_recorder;
  std::atomic<bool> m_started{false};
};

}  // namespace sdk
