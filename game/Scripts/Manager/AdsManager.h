#pragma once
// The ads facade. Show(call) is the game's single road to an interstitial: `call` runs after
// the interstitial has closed or failed to show, or at once when none may be shown.
//
// Init (run once when the start-up hub creates the manager) reads the platform's ads
// configuration, starts the ads SDK and, once the SDK has started, keeps a preload pool of
// two interstitial state objects. The SDK's start-up answer and the pool objects' notices
// come on the SDK's thread and touch only the pool (under its lock).
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AdmobExtension/AdsConfig.h"
#include "AdmobExtension/CallBack.h"
#include "AdmobExtension/IntersAd.h"
#include "Scripts/Core/MonoSingleton.h"
#include "engine/routine/Coroutine.h"
#include "engine/ui/UnityEvent.h"

namespace Rindle::Manager {

class AdsManager : public Rindle::Core::MonoSingleton<AdsManager> {
 public:
  std::string appid;   // stored, not used further
  std::string splash;  // only logged
  std::string openad;  // only logged
  std::string inters;  // unit id label of the preload pool
  bool isInBackground = false;
  engine::UnityEvent<> onSplashComplete;
  // The configuration record, held during Init only.
  std::shared_ptr<AdsConfig> config;

  void Show(CallBack call);
  void Init() override;
  // Adds one interstitial state object to the pool, starts its load and replaces it when it
  // reports hidden. Any thread.
  void CreatedInters();
  void Create(int) {}
  // Waits `time` seconds, then asks the app-open extension to show its ad.
  engine::Coroutine WaitToShowAd(float time);
  void OnSplashComplete();
  void OnSplashFailed(const std::string& reason);
  void OnOpenAdFailedToLoad(const std::string& reason);
  void OnOpenAdLoaded();
  void OnOpenAdShowed();
  void OnOpenAdComplete();
  void OnApplicationFocus(bool focus);
  void output(const std::string& msg);

  // The preload pool, in order (any thread).
  std::vector<std::shared_ptr<Ads>> adsCachePool() const;

  // The configuration path of the running platform.
  static const char* ConfigPath();

  struct Pool {
    std::mutex mutex;
    std::string inters;
    std::vector<std::shared_ptr<Ads>> ads;
  };

 protected:
  void OnApplicationPause(bool paused) override { OnApplicationFocus(!paused); }

 private:
  std::shared_ptr<Pool> m_pool = std::make_shared<Pool>();
};

}  // namespace Rindle::Manager
