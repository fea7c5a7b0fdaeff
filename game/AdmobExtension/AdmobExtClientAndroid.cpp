/*
 * Passes splash and open-ad commands down to the plugin and its results up to the AdmobExtension
 * facade. Init has to run first: until it binds the plugin, commands do nothing and the background
 * queries answer false. Results run the matching facade callback directly on the plugin's thread,
 * if one is set; a failed splash goes to the facade's own OnSplashFailed instead.
 */
#include "AdmobExtension/AdmobExtClientAndroid.h"

#include "AdmobExtension/AdmobExtension.h"
#include "engine/log/Log.h"

namespace NuboAdExt {

void AdmobExtClientAndroid::Init() {
  client = sdk::AdExtPlugin();
  // Yields an empty pointer when no shared_ptr owns this object yet, so Init cannot be called from
  // a constructor.
  client->Init(weak_from_this());
}

void AdmobExtClientAndroid::InitSplash(const std::string& adId) {
  engine::Log::Info("android init splash " + adId);
  if (client) client->InitSplash(adId);
}

void AdmobExtClientAndroid::ShowSplash(float timeoutInSeconds) {
  if (client) client->ShowSplash(timeoutInSeconds);
}

void AdmobExtClientAndroid::CacheOpenAd(const std::string& adId, int count) {
  if (client) client->CacheOpenAds(adId, count);
}

void AdmobExtClientAndroid::ShowOpenAd() {
  if (client) client->ShowOpenAd();
}

bool AdmobExtClientAndroid::IsAppBackground() { return client && client->IsAppBackground(); }

void AdmobExtClientAndroid::AddTestDevice(const std::string& device) {
  if (client) client->AddTestDevice(device);
}

bool AdmobExtClientAndroid::IsFromBackground() { return client && client->IsFromBackground(); }

void AdmobExtClientAndroid::OnSplashComplete() {
  auto& facade = AdmobExtension::Instance();
  // Held in a local, so the test and the call use the same callback even if the facade's field is
  // changed in between.
  if (auto cb = facade.Get(facade.SplashCompleteCallback)) cb();
}

void AdmobExtClientAndroid::OnSplashFailed(const std::string& reason) { AdmobExtension::Instance().OnSplashFailed(reason); }

void AdmobExtClientAndroid::OnOpenAdLoaded() {
  auto& facade = AdmobExtension::Instance();
  if (auto cb = facade.Get(facade.OpenAdLoadedCallback)) cb();
}

void AdmobExtClientAndroid::OnOpenAdFailed(const std::string& reason) {
  auto& facade = AdmobExtension::Instance();
  if (auto cb = facade.Get(facade.OpenAdFailedCallback)) cb(reason);
}

void AdmobExtClientAndroid::OnOpenAdShowed() {
  auto& facade = AdmobExtension::Instance();
  if (auto cb = facade.Get(facade.OpenAdShowedCallback)) cb();
}

void AdmobExtClientAndroid::OnOpenAdComplete() {
  auto& facade = AdmobExtension::Instance();
  if (auto cb = facade.Get(facade.OpenAdCompleteCallback)) cb();
}

}  // namespace NuboAdExt
