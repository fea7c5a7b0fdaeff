#pragma once
// The maker's user-centre plugins: the app manager (user centre, privacy and terms pages,
// parent verification, login state, first parent setting; Android class "VessaAppManager")
// and its analytics plugin (Android class "VessaAnalyticsManager").
//
// Threads: IRemoteClient::OnParentVerified runs on the plugin's own thread. All calls are made
// from the game's main thread and answer at once.
#include <memory>
#include <string>
#include <variant>

#include "sdk/Provider.h"

namespace sdk {

class IRemoteClient {
 public:
  virtual ~IRemoteClient() = default;
  virtual void OnParentVerified() = 0;
};

class IAppManagerPlugin {
 public:
  virtual ~IAppManagerPlugin() = default;
  // The user-id object's text form.
  virtual std::string GetVessaID() = 0;
  // Binds the running activity and the game's remote client. The plugin holds the client
  // weakly: the game keeps it alive (it lives for the whole run).
  virtual void ChangeActivity(std::weak_ptr<IRemoteClient> client) = 0;
  virtual void ShowUC() = 0;
  virtual void ShowPrivacy() = 0;
  virtual void ShowProtocol() = 0;
  // Shows the parent gate; a passed gate calls client->OnParentVerified() (a failed or closed
  // gate calls nothing). The plugin keeps `client` until then.
  virtual void NeedParentVerify(std::shared_ptr<IRemoteClient> client) = 0;
  virtual bool NeedLogin() = 0;
  virtual void ShowFirstSetting() = 0;
};

// The value of an analytics plugin event, passed as its own type.
using PluginValue = std::variant<std::string, int, float, double, bool>;

class IAppAnalyticsPlugin {
 public:
  virtual ~IAppAnalyticsPlugin() = default;
  virtual void Start() = 0;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::string& propertyName, const PluginValue& value) = 0;
};

template <>
std::shared_ptr<IAppManagerPlugin> MakeDefault<IAppManagerPlugin>();
template <>
std::shared_ptr<IAppAnalyticsPlugin> MakeDefault<IAppAnalyticsPlugin>();

inline std::shared_ptr<IAppManagerPlugin> AppManagerPlugin() { return Provider<IAppManagerPlugin>::Get(); }
inline void SetAppManagerPlugin(std::shared_ptr<IAppManagerPlugin> plugin) {
  Provider<IAppManagerPlugin>::Set(std::move(plugin));
}
inline std::shared_ptr<IAppAnalyticsPlugin> AppAnalyticsPlugin() { return Provider<IAppAnalyticsPlugin>::Get(); }
inline void SetAppAnalyticsPlugin(std::shared_ptr<IAppAnalyticsPlugin> plugin) {
  Provider<IAppAnalyticsPlugin>::Set(std::move(plugin));
}

}  // namespace sdk
