#pragma once
// The native alert dialog: [title, message, button texts...] handed to the outside
// developer's alert plugin. The tapped button comes back on the plugin's thread; the handler
// captured at show time then runs on the main thread (the next drain of the main-thread
// queue), so handlers may quit the application or touch the game.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "sdk/AlertPlugin.h"

class MyAlert : public engine::Behaviour {
 public:
  // The answer handler of the next dialog shown; each caller sets it just before showing.
  // Main thread only.
  static inline std::function<void(int)> CallBack;

  // The live component, or a new one on a new scene object (not kept across scene loads).
  static MyAlert* GetInstance();

  // The plugin's callback proxy, holding the handler captured when its dialog was shown.
  class AlertViewCallback : public sdk::IAlertViewCallback {
   public:
    explicit AlertViewCallback(std::function<void(int)> handler) : alertHandler(std::move(handler)) {}
    // Plugin thread: logs the index and hands the handler to the main thread.
    void onButtonTapped(int index);
    void OnButtonTapped(int index) override { onButtonTapped(index); }

    const std::function<void(int)> alertHandler;
  };

  // strings: title, message, then the button texts (at least one).
  void ShowAlertDialog(const std::vector<std::string>& strings);
  // The callers' pattern in one call: CallBack = answer, then ShowAlertDialog(texts) on the
  // live component. Fits the start-up hub's alert hook.
  static void Show(const std::vector<std::string>& texts, std::function<void(int)> answer);

  // The Android-side class of the plugin.
  static constexpr const char* pluginName = "com.tessivon.alert.MyPlugin";
  // The plugin object (bound on first use by the device layer, then reused).
  static std::shared_ptr<sdk::IAlertPlugin> PluginInstance();
};
