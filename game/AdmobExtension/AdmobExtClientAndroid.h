#pragma once
// The client over the ad-extension plugin ("AdmobExt"), and at the same time the proxy of
// the plugin's callback interface. Must be owned by a shared_ptr: the plugin holds the proxy
// weakly.
#include <memory>

#include "AdmobExtension/IAdmobExtClient.h"
#include "sdk/AdExtPlugin.h"

namespace NuboAdExt {

class AdmobExtClientAndroid : public IAdmobExtClient,
                              public sdk::IAdsClient,
                              public std::enable_shared_from_this<AdmobExtClientAndroid> {
 public:
  void Init() override;
  void InitSplash(const std::string& adId) override;
  void ShowSplash(float timeoutInSeconds) override;
  void CacheOpenAd(const std::string& adId, int count) override;
  void ShowOpenAd() override;
  bool IsAppBackground() override;
  void AddTestDevice(const std::string& device) override;
  bool IsFromBackground() override;

  // The plugin's results (plugin thread), forwarded to the facade.
  void OnSplashComplete() override;
  void OnSplashFailed(const std::string& reason) override;
  void OnOpenAdLoaded() override;
  void OnOpenAdFailed(const std::string& reason) override;
  void OnOpenAdShowed() override;
  void OnOpenAdComplete() override;

 private:
  // The plugin object, bound by Init.
  std::shared_ptr<sdk::IAdExtPlugin> client;
};

}  // namespace NuboAdExt
