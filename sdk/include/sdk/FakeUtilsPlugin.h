#pragma once
// Desktop utility plugin. Alerts are settled by the shared dialog driver (Dialogs.h) and
// answered on this plugin's thread; the loading indicator is a flag and toasts a list, which a
// UI hook may draw; the Huawei market link is handed to the URL opener (which refuses it unless
// it is an https link).
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/CallLog.h"
#include "sdk/CallbackThread.h"
#include "sdk/UtilsPlugin.h"

namespace sdk {

struct Toast {
  std::string message;
  bool isLong = false;
  double shownAt = 0.0;  // SdkClockSeconds()
};

class FakeUtilsPlugin : public IUtilsPlugin, public std::enable_shared_from_this<FakeUtilsPlugin> {
 public:
  FakeUtilsPlugin();
  ~FakeUtilsPlugin() override;

  void SetActivity() override;
  void ShowLoading() override;
  void HideLoading() override;
  void ShowAlert(std::shared_ptr<IAlertCloseListener> listener, const std::string& title,
                 const std::string& message, const std::vector<std::string>& btns) override;
  void ShowToast(const std::string& message, bool isLong) override;
  void GotoHuaweiMarket(const std::string& url) override;

  bool IsLoadingShown() const { return m_loading; }
  std::vector<Toast> Toasts() const;
  // Runs on the calling thread for each toast (a UI layer may draw it for 2 s / 3.5 s).
  void SetToastHook(std::function<void(const Toast&)> hook);

  const CallLog& calls() const { return m_log; }
  CallLog& calls() { return m_log; }
  CallbackThread& thread() { return *m_thread; }
  bool WaitIdle(double timeoutSeconds = 2.0) { return m_thread->WaitIdle(timeoutSeconds); }

 private:
  CallLog m_log{"utils"};
  std::atomic<bool> m_loading{false};
  mutable std::mutex m_mutex;
  std::vector<Toast> m_toasts;
  std::function<void(const Toast&)> m_toastHook;
  std::shared_ptr<CallbackThread> m_thread;
};

}  // namespace sdk
