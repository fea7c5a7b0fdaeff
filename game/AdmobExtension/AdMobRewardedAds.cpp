/*
 * Runs the pool of rewarded videos: slots are appended empty, filled by load answers and removed
 * when their ad closes or fails to show. A show queues the un-mute and the caller's action on the
 * main thread. The reward, closed and failed notices raise canCallBack, and the next Update
 * empties the queue, giving each action the same reward value.
 */
#include "AdmobExtension/AdMobRewardedAds.h"

#include <algorithm>
#include <string>

#include "AdmobExtension/AdMobInterstitialAds.h"
#include "AdmobExtension/AdsHooks.h"
#include "AdmobExtension/MyConst.h"
#include "Scripts/Manager/FirbaseManager.h"
#include "engine/log/Log.h"

namespace {

using Shared = AdMobRewardedAds::Shared;

void RemoveAd(Shared& shared, const sdk::RewardedAd* ad) {
  std::lock_guard lock(shared.mutex);
  // Slots still loading hold null and therefore stay.
  std::erase_if(shared.rewardedAds, [ad](const auto& s) { return s->ad.get() == ad; });
}

void Request(const std::shared_ptr<Shared>& shared);

void Subscribe(const std::shared_ptr<Shared>& shared, const std::shared_ptr<sdk::RewardedAd>& ad) {
  std::weak_ptr<Shared> weak = shared;
  const sdk::RewardedAd* key = ad.get();
  ad->OnAdFullScreenContentClosed += [weak, key] {
    auto s = weak.lock();
    if (!s) return;
    s->canCallBack = true;
    RemoveAd(*s, key);
    // The closed ad's slot is gone and the new one joins the end, so a pool of 2 stays at 2. A
    // failed show asks for no replacement.
    Request(s);
    engine::Log::Error("激励视频关闭");
  };
  ad->OnAdFullScreenContentFailed += [weak, key](const sdk::AdError& error) {
    auto s = weak.lock();
    if (!s) return;
    s->canCallBack = true;
    RemoveAd(*s, key);
    engine::Log::Error("激励视频没显示出来 with error : " + error.ToString());
  };
}

void Request(const std::shared_ptr<Shared>& shared) {
  engine::Log::Info("start load RewardedAd");
  auto slot = std::make_shared<AdMobRewardedAds::Slot>();
  {
    std::lock_guard lock(shared->mutex);
    // The empty slot stands for the load in flight. ShowAds refills only an empty list, so
    // repeated shows during loading do not pile up requests.
    shared->rewardedAds.push_back(slot);
  }
  std::weak_ptr<Shared> weak = shared;
  std::weak_ptr<AdMobRewardedAds::Slot> weakSlot = slot;
  sdk::MobileAds()->LoadRewarded(
      MyConst::MyGameId.Ad_video, sdk::AdRequest{},
      [weak, weakSlot](std::shared_ptr<sdk::RewardedAd> ad, std::optional<sdk::AdError> error) {
        auto s = weak.lock();
        auto mine = weakSlot.lock();
        if (!s || !mine) {
          if (ad) ad->Destroy();
          return;
        }
        if (error || !ad) {
          {
            std::lock_guard lock(s->mutex);
            // Once the last slot is erased this way the list is empty, and the next ShowAds
            // requests adsCount ads again.
            std::erase(s->rewardedAds, mine);
          }
          engine::Log::Error("激励视频加载失败 with error : " + (error ? error->ToString() : std::string("null")));
          return;
        }
        engine::Log::Error("激励视频加载成功");
        // The handlers go on before the slot receives the ad, because after that the main thread
        // may show it and its close must be heard.
        Subscribe(s, ad);
        std::lock_guard lock(s->mutex);
        mine->ad = ad;
      });
}

}  // namespace

void AdMobRewardedAds::InitRewardAds(int adCount) {
  engine::Object::DontDestroyOnLoad(gameObject());
  adsCount = adCount;
  for (int i = 0; i < adCount; ++i) RequestRewardedAd();
}

void AdMobRewardedAds::RequestRewardedAd() { Request(m_shared); }

std::vector<std::shared_ptr<sdk::RewardedAd>> AdMobRewardedAds::rewardedAds() const {
  std::lock_guard lock(m_shared->mutex);
  std::vector<std::shared_ptr<sdk::RewardedAd>> out;
  for (const auto& slot : m_shared->rewardedAds) out.push_back(slot->ad);
  return out;
}

std::shared_ptr<sdk::RewardedAd> AdMobRewardedAds::FirstReady() {
  // List order makes the oldest request go first, and working on a copy keeps the lock free while
  // the SDK is asked.
  for (auto& ad : rewardedAds())
    if (ad && ad->CanShowAd()) return ad;
  return nullptr;
}

void AdMobRewardedAds::ChangeAudioVolume(bool volume) {
  const auto& hook = volume ? AdsHooks::FreeAllSounds : AdsHooks::MuteAllSounds;
  if (hook) hook();
}

void AdMobRewardedAds::ShowAds(CallBack call) {
  // Wrapped so that both overloads share one path and one queue type; an unearned reward ends here
  // without a call.
  ShowAds(CallBack1<bool>([call = std::move(call)](bool rewarded) {
    if (rewarded && call) call();
  }));
}

void AdMobRewardedAds::ShowAds(CallBack1<bool> call) {
  bool empty;
  {
    std::lock_guard lock(m_shared->mutex);
    empty = m_shared->rewardedAds.empty();
  }
  if (empty && adsCount >= 1)
    for (int i = 0; i < adsCount; ++i) RequestRewardedAd();
  auto ad = FirstReady();
  if (!ad) {
    Rindle::Manager::FirbaseManager::Instance()->LogEvent("激励视频网不好,没广告");
    AdMobInterstitialAds::ShowNetworkErrorDialog();
    return;
  }
  ChangeAudioVolume(false);
  // Queued ahead of the caller's action, so sound is back before the game continues.
  rewardedAdsQueue.push([this](bool) { ChangeAudioVolume(true); });
  // An empty `call` may be queued too, since Update tests each action before running it.
  rewardedAdsQueue.push(std::move(call));
  std::weak_ptr<Shared> weak = m_shared;
  ad->Show([weak](const sdk::Reward&) {
    auto s = weak.lock();
    if (!s) return;
    // The reward is published before the flag that releases it.
    s->isReward = true;
    s->canCallBack = true;
  });
  Rindle::Manager::FirbaseManager::Instance()->LogEvent("播放激励视频");
}

void AdMobRewardedAds::Update() {
  if (!m_shared->canCallBack.exchange(false)) return;
  // Taken after canCallBack, matching the order in which the reward notice stores them. If the
  // reward comes first, this drain passes true and resets isReward; the later close raises
  // canCallBack again and finds the queue empty.
  bool rewarded = m_shared->isReward.exchange(false);
  while (!rewardedAdsQueue.empty()) {
    auto action = std::move(rewardedAdsQueue.front());
    rewardedAdsQueue.pop();
    if (action) action(rewarded);
  }
}
