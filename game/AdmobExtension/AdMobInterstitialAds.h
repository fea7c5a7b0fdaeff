#pragma once
// The interstitial component: a pool of loaded interstitials, the paced show with its
// 30-second cooldown, sound muting while an ad covers the game, and the queue of game actions
// that the close and failure notices release on the main thread.
//
// Threads: load answers and the ads' notices come on the ads SDK's thread. They only change
// the slot list (under its lock), destroy an ad, set the two flags and request a replacement;
// the game's actions are queued here on the main thread before an ad is shown and run only
// from Update. The SDK's answers hold the shared state, never the component, so a component
// destroyed while answers are in flight is never touched by them.
#include <atomic>
#include <memory>
#include <mutex>
#include <queue>
#include <vector>

#include "AdmobExtension/CallBack.h"
#include "Scripts/Core/MonoSingleton.h"
#include "engine/routine/Coroutine.h"
#include "sdk/MobileAds.h"

class AdMobInterstitialAds : public Rindle::Core::MonoSingleton<AdMobInterstitialAds> {
 public:
  // Pool size: how many interstitials are requested at set-up and at a refill.
  int adsCount = 2;
  // Game actions waiting for the close or failure of the ad on screen (main thread only).
  std::queue<std::function<void()>> interstitialAdsQueue;
  // True from an interstitial's show until 30 s after its close (or failure) was handled.
  bool NoAds = false;

  // Keeps the object across scene loads, sets adsCount and requests that many interstitials.
  // The start-up step passes a second flag (true); it changes nothing here.
  void InitInterstitialAds(int adCount, bool = true);
  // Requests one interstitial into a new placeholder slot at the end of the list.
  void RequestInterstitial();
  // The paced show: shows the first ready interstitial unless the cooldown runs, else runs
  // `call` at once. After a show, `call` runs on the main thread in the first frame after
  // the ad closed or failed to show, once sound is back.
  void ShowAds(CallBack call);
  // An interstitial in place of a rewarded video: no pacing. The CallBack1<bool> form gets
  // whether the ad really opened; the CallBack form runs only when it did.
  void ShowAds_FakeReward(CallBack call);
  void ShowAds_FakeReward(CallBack1<bool> call);
  bool HaveLoadedAds();
  void PlayAds() {}
  // true un-mutes every sound item, false mutes them.
  void ChangeAudioVolume(bool volume);
  // Waits `delay` seconds of scaled game time, then lets the next show through.
  engine::Coroutine DelayedMethod(float delay);

  // The consent-gated start of the ads SDK: a consent pass first, then InitAdmob; InitAdmob
  // starts the SDK at most once, and only when ads may be requested.
  static void InitMobileAds();
  static void InitAdmob();
  static bool isInitMobileAdsSDK();
  // The network-error dialog that a show with nothing ready answers with (no handler).
  static void ShowNetworkErrorDialog();

  // --- observation (any thread) ---
  // The slots in list order; null for a load still outstanding.
  std::vector<std::shared_ptr<sdk::InterstitialAd>> interstitialAds() const;
  bool canAdCallBack() const { return m_shared->canAdCallBack.load(); }
  bool isContentOpened() const { return m_shared->isContentOpened.load(); }

  // Tests: forget that the consent-gated start has run.
  static void ResetMobileAdsStart();

  struct Slot {
    std::shared_ptr<sdk::InterstitialAd> ad;
  };
  // What the SDK's answers share with the component.
  struct Shared {
    std::mutex mutex;
    std::vector<std::shared_ptr<Slot>> interstitialAds;
    std::atomic<bool> canAdCallBack{false};
    std::atomic<bool> isContentOpened{false};
  };

 protected:
  void Update() override;

 private:
  // The first slot whose interstitial the SDK says can show, else null. The SDK is asked
  // outside the list's lock.
  std::shared_ptr<sdk::InterstitialAd> FirstReady();
  void RefillIfEmpty();

  std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};
