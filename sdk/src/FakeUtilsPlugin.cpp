/*
 * Records utility calls in a log and gives them desktop counterparts. Alerts go to Dialogs, and
 * the chosen button comes back to the listener on the plugin's own callback thread, which the
 * destructor stops. Toasts are kept in a list and passed to a hook, links go to UrlOpener, and the
 * loading indicator is just a flag.
 */
#include "sdk/FakeUtilsPlugin.h"

#include "engine/log/Log.h"
#include "sdk/Dialogs.h"
#include "sdk/UrlOpener.h"

namespace sdk {

template <>
std::shared_ptr<IUtilsPlugin> MakeDefault<IUtilsPlugin>() {
  return std::make_shared<FakeUtilsPlugin>();
}

FakeUtilsPlugin::FakeUtilsPlugin() : m_thread(std::make_shared<CallbackThread>("utils-plugin")) {}
FakeUtilsPlugin::~FakeUtilsPlugin() { m_thread->Stop(); }

void FakeUtilsPlugin::SetActivity() { m_log.Record("setActivity"); }

void FakeUtilsPlugin::ShowLoading() {
  m_log.Record("showLoading");
  m_loading = true;
}

void FakeUtilsPlugin::HideLoading() {
  m_log.Record("hideLoading");
  m_loading = false;
}

void FakeUtilsPlugin::ShowAlert(std::shared_ptr<IAlertCloseListener> listener, const std::string& title,
                                const std::string& message, const std::vector<std::string>& btns) {
  m_log.Record("showAlert", {{"title", title}, {"message", message}, {"btns", btns}});
  DialogRequest request;
  request.source = "utils";
  request.title = title;
  request.message = message;
  request.buttons = btns;
  std::weak_ptr<FakeUtilsPlugin> weak = weak_from_this();
  // The weak pointer is also empty when no shared_ptr ever owned this object. The flag tells that
  // case, where the answer still runs, from an owner that has since gone, where it is dropped.
  const bool owned = !weak.expired();
  Dialogs::Present(std::move(request), Dialogs::PostTo(m_thread), [this, weak, owned, listener](std::size_t button) {
    std::shared_ptr<FakeUtilsPlugin> keep;  // alive while the answer runs
    if (owned && !(keep = weak.lock())) return;
    int index = static_cast<int>(button);
    m_log.Record("onClosed", {{"index", index}}, true);
    if (listener) listener->OnClosed(index);
  });
}

void FakeUtilsPlugin::ShowToast(const std::string& message, bool isLong) {
  m_log.Record("showToast", {{"message", message}, {"isLong", isLong}});
  Toast toast{message, isLong, SdkClockSeconds()};
  std::function<void(const Toast&)> hook;
  {
    std::lock_guard lock(m_mutex);
    m_toasts.push_back(toast);
    // Copied under the lock and called after it, so the hook itself can call Toasts or
    // SetToastHook without a deadlock.
    hook = m_toastHook;
  }
  engine::Log::Info("toast: " + message);
  if (hook) hook(toast);
}

void FakeUtilsPlugin::GotoHuaweiMarket(const std::string& url) {
  m_log.Record("gotoHuaweiMarket", {{"url", url}});
  UrlOpener()->OpenURL(url);
}

std::vector<Toast> FakeUtilsPlugin::Toasts() const {
  std::lock_guard lock(m_mutex);
  return m_toasts;
}

void FakeUtilsPlugin::SetToastHook(std::function<void(const Toast&)> hook) {
  std::lock_guard lock(m_mutex);
  m_toastHook = std::move(hook);
}

}  // namespace sdk
