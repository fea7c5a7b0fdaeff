#pragma once
// Desktop ad-extension plugin. The splash completes (or fails) after a scripted delay; a delay
// longer than ShowSplash's time-out fails with "timeout". Each cached app-open ad answers
// loaded or failed; ShowOpenAd of a cached ad reports showed, then complete after
// autoCloseSeconds of real time or on Dismiss(). All answers come on the plugin's thread.
#include <memory>
#include <mutex>
#include <string>

#include "sdk/AdExtPlugin.h"
#include "sdk/CallLog.h"
#include "sdk/CallbackThread.h"

namespace sdk {

struct AdExtScript {
  bool splashFails = false;
  std::string splashFailReason = "no fill";
  double splashDelaySeconds = 0.05;
  bool openAdFills = true;
  std::string openAdFailReason = "no fill";
  double openAdLoadDelaySeconds = 0.05;
  double autoCloseSeconds = 1.0;  // negative: until Dismiss()
  bool appBackground = false;
  bool fromBackground = false;
};

class FakeAdExtPlugin : public IAdExtPlugin, public std::enable_shared_from_this<FakeAdExtPlugin> {
 public:
  FakeAdExtPlugin();
  ~FakeAdExtPlugin() override;

  void Init(std::weak_ptr<IAdsClient> client) override;
  void InitSplash(const std::string& adId) override;
  void ShowSplash(float timeoutInSeconds) override;
  void CacheOpenAds(const std::string& adId, int count) override;
  void ShowOpenAd() override;
  bool IsAppBackground() override;
  void AddTestDevice(const std::string& device) override;
  bool IsFromBackground() override;

  void SetScript(AdExtScript script);
  bool Dismiss();  // closes the app-open ad on screen
  bool IsShowingOpenAd() const;
  int cachedOpenAds() const;

  const CallLog& calls() const { return m_log; }
  CallLog& calls() { return m_log; }
  CallbackThread& thread() { return m_thread; }
  bool WaitIdle(double timeoutSeconds = 2.0) { return m_thread.WaitIdle(timeoutSeconds); }

 private:
  // Every answer goes through here: it keeps the fake alive while it runs.
  CallbackThread::TaskId Post(CallbackThread::Task task, double delaySeconds = 0.0) {
    return m_thread.Post(Guarded(this, std::move(task)), delaySeconds);
  }

  std::shared_ptr<IAdsClient> Client() const;
  void Complete();

  CallLog m_log{"adext"};
  mutable std::mutex m_mutex;
  AdExtScript m_script;
  std::weak_ptr<IAdsClient> m_client;
  bool m_inited = false;
  std::string m_splashId;
  int m_cached = 0;
  bool m_showing = false;
  CallbackThread::TaskId m_closeTask = 0;
  CallbackThread m_thread{"adext-plugin"};  // last: stops first
};

}  // namespace sdk
