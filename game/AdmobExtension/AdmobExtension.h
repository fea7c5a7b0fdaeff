#pragma once
// The app-open and splash ad extension: a facade over the ad-extension plugin's client.
// Until Init every request but ShowSplash is ignored, and ShowSplash completes at once.
//
// Threads: the plugin's results arrive on the plugin's thread and run the callbacks below
// directly there; a user of the extension hands work to the main thread itself. The
// callbacks may be set from any thread.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "AdmobExtension/IAdmobExtClient.h"

namespace NuboAdExt {

class AdmobExtension {
 public:
  // The one facade, made on first access (with its Android client) and never released.
  static AdmobExtension& Instance();
  AdmobExtension();

  void Init();
  void InitSplash(const std::string& adId);
  void ShowSplash(float timeoutInSeconds);
  void CacheOpenAd(const std::string& adId, int count);
  void ShowOpenAd();
  bool IsInBackground();
  void AddTestDevice(const std::string& device);
  bool IsFromBackground();

  // Results (plugin thread).
  void OnSplashComplete();
  void OnSplashFailed(const std::string& reason);
  void OnOpenAdLoaded();
  void OnOpenAdFailed(const std::string& reason);
  void OnOpenAdShowed();
  void OnOpenAdComplete();

  void SetSplashCompleteCallback(std::function<void()> cb);
  void SetSplashFailedCallback(std::function<void(const std::string&)> cb);
  void SetOpenAdLoadedCallback(std::function<void()> cb);
  void SetOpenAdFailedCallback(std::function<void(const std::string&)> cb);
  void SetOpenAdShowedCallback(std::function<void()> cb);
  void SetOpenAdCompleteCallback(std::function<void()> cb);

  bool inited() const { return m_inited; }
  const std::shared_ptr<IAdmobExtClient>& client() const { return m_client; }
  // Tests: a fresh facade state (not inited, no callbacks, a new Android client).
  void ResetForTests();

 private:
  template <class F>
  F Get(const F& field) {
    std::lock_guard lock(m_mutex);
    return field;
  }

  std::shared_ptr<IAdmobExtClient> m_client;
  bool m_inited = false;
  std::mutex m_mutex;
  std::function<void()> SplashCompleteCallback;
  std::function<void(const std::string&)> SplashFailedCallback;
  std::function<void()> OpenAdLoadedCallback;
  std::function<void(const std::string&)> OpenAdFailedCallback;
  std::function<void()> OpenAdShowedCallback;
  std::function<void()> OpenAdCompleteCallback;

  friend class AdmobExtClientAndroid;
  friend class AdmobExtClientDefault;
};

}  // namespace NuboAdExt
