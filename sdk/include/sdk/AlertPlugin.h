#pragma once
// The outside developer's native alert-dialog plugin (its Android class is "MyPlugin"): one
// call shows a dialog of [title, message, button texts...]; a tapped button comes back through
// the callback proxy.
//
// Threads: OnButtonTapped runs on the plugin's own thread, never on the game's main thread.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "sdk/Provider.h"

namespace sdk {

class IAlertViewCallback {
 public:
  virtual ~IAlertViewCallback() = default;
  virtual void OnButtonTapped(int index) = 0;
};

// The index the plugin reports for the button at `position` among the buttons (the texts
// after title and message): the platform dialog's button codes, -1 for the first, -2 for the
// second (the affirmative one of a two-button dialog), -3 for the third.
constexpr int AlertButtonIndex(std::size_t position) { return -1 - static_cast<int>(position); }

class IAlertPlugin {
 public:
  virtual ~IAlertPlugin() = default;
  // strings: title, message, then one to three button texts. The plugin keeps `callback` until
  // a button is tapped.
  virtual void ShowAlertView(const std::vector<std::string>& strings,
                             std::shared_ptr<IAlertViewCallback> callback) = 0;
};

template <>
std::shared_ptr<IAlertPlugin> MakeDefault<IAlertPlugin>();

inline std::shared_ptr<IAlertPlugin> AlertPlugin() { return Provider<IAlertPlugin>::Get(); }
inline void SetAlertPlugin(std::shared_ptr<IAlertPlugin> plugin) { Provider<IAlertPlugin>::Set(std::move(plugin)); }

}  // namespace sdk
