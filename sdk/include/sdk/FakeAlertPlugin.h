#pragma once
// Desktop alert-dialog plugin: the dialog is settled by the shared dialog driver (scripted
// answer, presenter, or the first button after a short delay, see Dialogs.h); the tapped index
// goes back on this plugin's own thread.
#include <memory>

#include "sdk/AlertPlugin.h"
#include "sdk/CallLog.h"
#include "sdk/CallbackThread.h"

namespace sdk {

class FakeAlertPlugin : public IAlertPlugin, public std::enable_shared_from_this<FakeAlertPlugin> {
 public:
  FakeAlertPlugin();
  ~FakeAlertPlugin() override;

  void ShowAlertView(const std::vector<std::string>& strings,
                     std::shared_ptr<IAlertViewCallback> callback) override;

  const CallLog& calls() const { return m_log; }
  CallLog& calls() { return m_log; }
  CallbackThread& thread() { return *m_thread; }
  bool WaitIdle(double timeoutSeconds = 2.0) { return m_thread->WaitIdle(timeoutSeconds); }

 private:
  CallLog m_log{"alert"};
  std::shared_ptr<CallbackThread> m_thread;
};

}  // namespace sdk
