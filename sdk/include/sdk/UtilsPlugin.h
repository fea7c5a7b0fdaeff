#pragma once
// The maker's utility plugin (its Android class is "NuboUtils"): loading indicator, alerts with
// a close listener, toasts and the Huawei market link. Store links do not go through it: the
// game opens them with the URL opener (UrlOpener.h).
//
// Threads: IAlertCloseListener::OnClosed runs on the plugin's own thread. All calls are made
// from the game's main thread.
#include <memory>
#include <string>
#include <vector>

#include "sdk/Provider.h"

namespace sdk {

class IAlertCloseListener {
 public:
  virtual ~IAlertCloseListener() = default;
  // index: position of the tapped button among `btns` (0 for the first).
  virtual void OnClosed(int index) = 0;
};

class IUtilsPlugin {
 public:
  virtual ~IUtilsPlugin() = default;
  virtual void SetActivity() = 0;  // "setActivity": binds the plugin to the running activity
  virtual void ShowLoading() = 0;
  virtual void HideLoading() = 0;
  // The plugin keeps `listener` until the alert closes.
  virtual void ShowAlert(std::shared_ptr<IAlertCloseListener> listener, const std::string& title,
                         const std::string& message, const std::vector<std::string>& btns) = 0;
  virtual void ShowToast(const std::string& message, bool isLong) = 0;
  virtual void GotoHuaweiMarket(const std::string& url) = 0;
};

template <>
std::shared_ptr<IUtilsPlugin> MakeDefault<IUtilsPlugin>();

inline std::shared_ptr<IUtilsPlugin> UtilsPlugin() { return Provider<IUtilsPlugin>::Get(); }
inline void SetUtilsPlugin(std::shared_ptr<IUtilsPlugin> plugin) { Provider<IUtilsPlugin>::Set(std::move(plugin)); }

}  // namespace sdk
