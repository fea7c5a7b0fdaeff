#pragma once
// The rewarded-video pool: the same main-thread queue pattern as the interstitials. A show
// mutes sound and queues (a) un-mute and (b) the caller's action; the reward-earned, closed
// and failed-to-show notices release the queue in the next frame with whether a reward was
// earned.
//
// Threads: as for AdMobInterstitialAds; SDK answers hold the shared state, never the component.
#include <atomic>
#include <memory>
#include <mutex>
#include <queue>
#include <vector>

#include "AdmobExtension/CallBack.h"
#include "Scripts/Core/MonoSingleton.h"
#include "sdk/MobileAds.h"

class AdMobRewardedAds : public Rindle::Core::MonoSingleton<AdMobRewardedAds> {
 public:
  int adsCount = 2;
  // Game actions waiting for the reward, close or failure notice (main thread only).
  std::queue<CallBack1<bool>> rewardedAdsQueue;

  // Keeps the object across scene loads, sets adsCount and requests that many ads.
  void InitRewardAds(int adCount);
  void RequestRewardedAd();
  // Shows the first ready video; `call` gets whether a reward was earned. With nothing ready:
  // the analytics event and the network-error dialog, and `call` is not called.
  void ShowAds(CallBack1<bool> call);
  // The same, calling `call` only when a reward was earned.
  void ShowAds(CallBack call);
  void ChangeAudioVolume(bool volume);

  // --- observation (any thread) ---
  std::vector<std::shared_ptr<sdk::RewardedAd>> rewardedAds() const;
  bool canCallBack() const { return m_shared->canCallBack.load(); }
  bool isReward() const { return m_shared->isReward.load(); }

  struct Slot {
    std::shared_ptr<sdk::RewardedAd> ad;
  };
  struct Shared {
    std::mutex mutex;
    std::vector<std::shared_ptr<Slot>> rewardedAds;
    std::atomic<bool> canCallBack{false};
    std::atomic<bool> isReward{false};
  };

 protected:
  void Update() override;

 private:
  std::shared_ptr<sdk::RewardedAd> FirstReady();

  std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};
