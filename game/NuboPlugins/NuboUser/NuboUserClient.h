#pragma once
// The user-centre client: forwards to the app-manager and analytics plugins and is the proxy
// of the plugin's remote-client interface. The parent-verified answer comes on the plugin's
// thread and only fills the delegate's single slot; the action runs on the main thread in
// the next frame. Made through Create (the plugin holds the proxy weakly).
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "NuboPlugins/NuboUser/INuboUserClient.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "sdk/AppManagerPlugin.h"

namespace Vessa::UC {

class NuboUserClient : public INuboUserClient,
                       public sdk::IRemoteClient,
                       public std::enable_shared_from_this<NuboUserClient> {
 public:
  // The single pending action, shared by the proxy and the delegate.
  struct Slot {
    std::mutex mutex;
    std::function<void()> callback;
    bool needAction = false;

    void Put(std::function<void()> action);
    // Main thread: takes a pending action, clears the slot, runs it.
    void Run();
  };

  // The main-thread delegate on the object "nubouserdelegate", kept across scene loads.
  class Delegate : public engine::Behaviour {
   public:
    std::shared_ptr<Slot> slot;
    void InvokeAction(std::function<void()> callback);

   protected:
    void Update() override;
  };

  static std::shared_ptr<NuboUserClient> Create();

  void ShowUC() override;
  void ShowPrivacy() override;
  void ShowProtocol() override;
  void ShowParentVerify(std::function<void()> callback) override;
  void ShowPrivacyAtFirst(std::function<void()> onPrivacyAgreed) override;
  bool IsLogined() override;
  void ShowFirstParentSetting() override;
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::string& propertyName, const std::string& value) override;
  void LogEvent(const std::string& name, const std::string& propertyName, int value) override;
  void LogEvent(const std::string& name, const std::string& propertyName, float value) override;
  void LogEvent(const std::string& name, const std::string& propertyName, double value) override;
  void LogEvent(const std::string& name, const std::string& propertyName, bool value) override;

  // Plugin thread.
  void onParentVerified();
  void OnParentVerified() override { onParentVerified(); }

  const std::string& vessaID() const { return m_vessaID; }
  // Main thread: the delegate, made again if a teardown took it.
  Delegate* delegateObj();
  const std::shared_ptr<Slot>& slot() const { return m_slot; }

 private:
  NuboUserClient() = default;

  std::shared_ptr<sdk::IAppManagerPlugin> vessaAppManager;
  std::shared_ptr<sdk::IAppAnalyticsPlugin> vessaAnalytics;
  std::string m_vessaID;
  std::mutex m_mutex;
  std::function<void()> parentVerifyRequestCallback;
  std::shared_ptr<Slot> m_slot = std::make_shared<Slot>();
  engine::Ref<Delegate> m_delegate;
};

}  // namespace Vessa::UC
