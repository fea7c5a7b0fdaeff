#pragma once
// The maker's ad-extension plugin (Android class "AdmobExt"): a splash ad at launch and
// app-open ads when the app returns from the background. Results come back through the
// game's IAdsClient proxy.
//
// Threads: every IAdsClient method runs on the plugin's own thread. Calls are made from the
// game's main thread; the two background queries answer at once.
#include <memory>
#include <string>

#include "sdk/Provider.h"

namespace sdk {

class IAdsClient {
 public:
  virtual ~IAdsClient() = default;
  virtual void OnSplashComplete() = 0;
  virtual void OnSplashFailed(const std::string& reason) = 0;
  virtual void OnOpenAdLoaded() = 0;
  virtual void OnOpenAdFailed(const std::string& reason) = 0;
  virtual void OnOpenAdShowed() = 0;
  virtual void OnOpenAdComplete() = 0;
};

class IAdExtPlugin {
 public:
  virtual ~IAdExtPlugin() = default;
  // "init" with the activity and the game's proxy. The plugin holds the proxy weakly: the game
  // keeps it alive. Every other call before Init is ignored by the plugin.
  virtual void Init(std::weak_ptr<IAdsClient> client) = 0;
  virtual void InitSplash(const std::string& adId) = 0;
  virtual void ShowSplash(float timeoutInSeconds) = 0;
  virtual void CacheOpenAds(const std::string& adId, int count) = 0;
  virtual void ShowOpenAd() = 0;
  virtual bool IsAppBackground() = 0;
  virtual void AddTestDevice(const std::string& device) = 0;
  virtual bool IsFromBackground() = 0;
};

template <>
std::shared_ptr<IAdExtPlugin> MakeDefault<IAdExtPlugin>();

inline std::shared_ptr<IAdExtPlugin> AdExtPlugin() { return Provider<IAdExtPlugin>::Get(); }
inline void SetAdExtPlugin(std::shared_ptr<IAdExtPlugin> plugin) { Provider<IAdExtPlugin>::Set(std::move(plugin)); }

}  // namespace sdk
