/*
 * Keeps a pool of interstitials and hands the game's follow-up actions back to the main thread. A
 * request appends an empty slot, which the load answer fills or erases; a show queues the un-mute
 * and the caller's action before the ad opens. The closed or failed notice takes the ad out of the
 * pool and raises canAdCallBack, which the next Update consumes to drain the queue. A closed ad is
 * replaced at once, while failures shrink the pool until a later show finds it empty and refills
 * it.
 */
#include "AdmobExtension/AdMobInterstitialAds.h"

#include <algorithm>
#include <string>

#include "Alert/MyAlert.h"
#include "AdmobExtension/AdsHooks.h"
#include "AdmobExtension/MyConst.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "VessaFMK/AdModule/UMPController.h"
#include "engine/log/Log.h"
#include "sdk/Consent.h"

namespace {

using Shared = AdMobInterstitialAds::Shared;

// Shared by the whole process, because the start-up functions are static and work without a
// component.
std::atomic<bool> s_isInitMobileAdsSDK{false};

// Removes the slot holding `ad` and answers its ad (null when no slot held it).
std::shared_ptr<sdk::InterstitialAd> TakeAd(Shared& shared, const sdk::InterstitialAd* ad) {
  std::lock_guard lock(shared.mutex);
  auto& slots = shared.interstitialAds;
  // Matched by address, since positions shift as slots are erased. Slots still loading hold null
  // and cannot match a live ad.
  auto it = std::find_if(slots.begin(), slots.end(), [ad](const auto& s) { return s->ad.get() == ad; });
  if (it == slots.end()) return nullptr;
  // Moved out so that the caller can destroy the ad after the lock is released.
  auto taken = std::move((*it)->ad);
  slots.erase(it);
  return taken;
}

// Declared ahead because Subscribe's closed handler requests a replacement, and Request in turn
// calls Subscribe.
void Request(const std::shared_ptr<Shared>& shared);

void Subscribe(const std::shared_ptr<Shared>& shared, const std::shared_ptr<sdk::InterstitialAd>& ad) {
  std::weak_ptr<Shared> weak = shared;
  // The raw address serves only as a lookup key; capturing the shared_ptr in the ad's own handlers
  // would make the ad keep itself alive.
  const sdk::InterstitialAd* key = ad.get();
  ad->OnAdFullScreenContentOpened += [weak] {
    auto s = weak.lock();
    if (!s) return;
    s->isContentOpened = true;
    engine::Log::Info("插屏显示");
  };
  ad->OnAdFullScreenContentClosed += [weak, key] {
    auto s = weak.lock();
    if (!s) return;
    s->canAdCallBack = true;
    auto closed = TakeAd(*s, key);
    Request(s);
    if (closed) closed->Destroy();
    engine::Log::Info("---插屏关闭");
  };
  ad->OnAdFullScreenContentFailed += [weak, key](const sdk::AdError& error) {
    auto s = weak.lock();
    if (!s) return;
    s->canAdCallBack = true;
    auto failed = TakeAd(*s, key);
    if (failed) failed->Destroy();
    engine::Log::Info("---插屏没显示出来 with error : " + error.ToString());
  };
}

void Request(const std::shared_ptr<Shared>& shared) {
  const std::string& unit = MyConst::MyGameId.adUnitId;
  engine::Log::Info("start load InterstitialAd");
  auto slot = std::make_shared<AdMobInterstitialAds::Slot>();
  {
    std::lock_guard lock(shared->mutex);
    // Appended before the load starts, so a request in flight already counts and RefillIfEmpty
    // does not ask again while it is outstanding.
    shared->interstitialAds.push_back(slot);
  }
  std::weak_ptr<Shared> weak = shared;
  std::weak_ptr<AdMobInterstitialAds::Slot> weakSlot = slot;
  sdk::MobileAds()->LoadInterstitial(
      unit, sdk::AdRequest{},
      [weak, weakSlot](std::shared_ptr<sdk::InterstitialAd> ad, std::optional<sdk::AdError> error) {
        auto s = weak.lock();
        auto mine = weakSlot.lock();
        // With the shared state or the slot gone nobody would own the ad, so it is destroyed here.
        if (!s || !mine) {
          if (ad) ad->Destroy();
          return;
        }
        // An answer without an ad counts as a failure even when no error came with it.
        if (error || !ad) {
          {
            std::lock_guard lock(s->mutex);
            std::erase(s->interstitialAds, mine);
          }
          engine::Log::Info("---插屏加载失败 with error : " + (error ? error->ToString() : std::string("null")));
          return;
        }
        // The slot this request appended, wherever earlier removals have moved it.
        Subscribe(s, ad);
        {
          std::lock_guard lock(s->mutex);
          // Stored only after Subscribe: from here on FirstReady can hand the ad out, and a close
          // without handlers would leave the queued actions waiting.
          mine->ad = ad;
        }
        engine::Log::Info("---插屏加载success " + ad->GetResponseInfo());
      });
}

}  // namespace

void AdMobInterstitialAds::InitInterstitialAds(int adCount, bool) {
  engine::Object::DontDestroyOnLoad(gameObject());
  adsCount = adCount;
  for (int i = 0; i < adsCount; ++i) RequestInterstitial();
}

void AdMobInterstitialAds::RequestInterstitial() { Request(m_shared); }

std::vector<std::shared_ptr<sdk::InterstitialAd>> AdMobInterstitialAds::interstitialAds() const {
  std::lock_guard lock(m_shared->mutex);
  std::vector<std::shared_ptr<sdk::InterstitialAd>> out;
  out.reserve(m_shared->interstitialAds.size());
  for (const auto& slot : m_shared->interstitialAds) out.push_back(slot->ad);
  return out;
}

void AdMobInterstitialAds::RefillIfEmpty() {
  bool empty;
  {
    std::lock_guard lock(m_shared->mutex);
    empty = m_shared->interstitialAds.empty();
  }
  // Runs outside the lock, because Request takes the same non-recursive mutex to append its slot.
  if (empty && adsCount >= 1)
    for (int i = 0; i < adsCount; ++i) RequestInterstitial();
}

std::shared_ptr<sdk::InterstitialAd> AdMobInterstitialAds::FirstReady() {
  // The loop walks a copy, so load answers may change the slots meanwhile, and the returned
  // pointer keeps the ad alive even if its slot is erased.
  for (auto& ad : interstitialAds())
    if (ad && ad->CanShowAd()) return ad;
  return nullptr;
}

bool AdMobInterstitialAds::HaveLoadedAds() { return FirstReady() != nullptr; }

void AdMobInterstitialAds::ChangeAudioVolume(bool volume) {
  const auto& hook = volume ? AdsHooks::FreeAllSounds : AdsHooks::MuteAllSounds;
  if (hook) hook();
}

void AdMobInterstitialAds::ShowAds(CallBack call) {
  if (NoAds) {
    if (call) call();
    return;
  }
  RefillIfEmpty();
  auto ad = FirstReady();
  if (!ad) {
    if (call) call();
    return;
  }
  engine::Log::Error("---插屏显示");
  // Set before the show, so further calls run their action at once instead of stacking a second
  // ad.
  NoAds = true;
  ChangeAudioVolume(false);
  // Both actions are queued before Show, since the notice that releases them can come on another
  // thread.
  interstitialAdsQueue.push([this] { ChangeAudioVolume(true); });
  interstitialAdsQueue.push([this, call = std::move(call)] {
    if (call) call();
    // The cooldown starts here and not at the show: at normal time scale, an ad watched for 20
    // seconds holds back the next one for about 50 seconds in all.
    StartCoroutine(DelayedMethod(30));
  });
  ad->Show();
  engine::Log::Error("NoAds");
}

void AdMobInterstitialAds::ShowAds_FakeReward(CallBack call) {
  ShowAds_FakeReward(CallBack1<bool>([call = std::move(call)](bool opened) {
    if (opened && call) call();
  }));
}

void AdMobInterstitialAds::ShowAds_FakeReward(CallBack1<bool> call) {
  RefillIfEmpty();
  auto ad = FirstReady();
  // With nothing ready the player gets the dialog and `call` is dropped, in both forms.
  if (!ad) {
    ShowNetworkErrorDialog();
    return;
  }
  ChangeAudioVolume(false);
  interstitialAdsQueue.push([this] { ChangeAudioVolume(true); });
  interstitialAdsQueue.push([this, call = std::move(call)] {
    // Read when the queue drains, not when the ad is shown. Update clears the flag only after the
    // drain, so it still speaks for this ad.
    if (call) call(m_shared->isContentOpened.load());
  });
  ad->Show();
}

void AdMobInterstitialAds::ShowNetworkErrorDialog() {
  MyAlert::CallBack = nullptr;
  if (ToolsByTovik::MyTools::IsChinese())
    MyAlert::GetInstance()->ShowAlertDialog({"网络异常", "啊哦！网络不太好，稍等再试试吧！", "确定"});
  else
    MyAlert::GetInstance()->ShowAlertDialog(
        {"Connect Error", "Ah-oh! The network is not connected. Please try again!", "OK"});
}

engine::Coroutine AdMobInterstitialAds::DelayedMethod(float delay) {
  co_await engine::WaitForSeconds{delay};
  engine::Log::Error("PlayAds");
  NoAds = false;
}

void AdMobInterstitialAds::Update() {
  // Taking the flag before the drain keeps a notice that lands during the drain for the next
  // frame instead of clearing it unseen.
  if (!m_shared->canAdCallBack.exchange(false)) return;
  while (!interstitialAdsQueue.empty()) {
    auto action = std::move(interstitialAdsQueue.front());
    interstitialAdsQueue.pop();
    if (action) action();
  }
  m_shared->isContentOpened = false;
}

void AdMobInterstitialAds::InitMobileAds() {
  auto& ump = VessaFMK::AdModule::UMPController::Instance();
  // Subscribed before Start, so a consent pass that finishes immediately is not missed. The direct
  // InitAdmob call below covers the case where ads may already be requested.
  ump.OnConsentCompleteEvent += [] { InitAdmob(); };
  ump.Start("");
  InitAdmob();
}

void AdMobInterstitialAds::InitAdmob() {
  if (s_isInitMobileAdsSDK.load()) return;
  // Leaves the flag unset, so a later call can still start the SDK once consent allows it.
  if (!sdk::Consent()->CanRequestAds()) return;
  // The consent pass may finish on the SDK's thread while the direct call runs on the main
  // thread: only the one that flips the flag starts the SDK.
  if (s_isInitMobileAdsSDK.exchange(true)) return;
  sdk::MobileAds()->Initialize([](const sdk::InitializationStatus&) {});
}

bool AdMobInterstitialAds::isInitMobileAdsSDK() { return s_isInitMobileAdsSDK.load(); }

void AdMobInterstitialAds::ResetMobileAdsStart() { s_isInitMobileAdsSDK = false; }
