/*
 * Requests an interstitial and feeds the SDK's answer and later notices into the inherited
 * handlers. The answer arrives on another thread, so the held ad is exchanged under the mutex.
 * Show stops at its completeness check, because this type answers false there.
 */
#include "AdmobExtension/IntersAd.h"

#include "AdmobExtension/MyConst.h"
#include "Scripts/Core/NuboConsole.h"
#include "engine/log/Log.h"

namespace Rindle::Manager {

IntersAd::~IntersAd() = default;

std::shared_ptr<sdk::InterstitialAd> IntersAd::ad() const {
  std::lock_guard lock(m_mutex);
  return m_ad;
}

void IntersAd::Load() {
  std::weak_ptr<Ads> weak = weak_from_this();
  sdk::MobileAds()->LoadInterstitial(
      MyConst::MyGameId.adUnitId, sdk::AdRequest{},
      [weak](std::shared_ptr<sdk::InterstitialAd> loaded, std::optional<sdk::AdError> error) {
        auto self = std::static_pointer_cast<IntersAd>(weak.lock());
        if (!self) {
          // With the owner gone nobody else here would release the ad that has just arrived.
          if (loaded) loaded->Destroy();
          return;
        }
        if (error || !loaded) {
          self->HandleOnAdFailedToLoad();
          engine::Log::Error("---插屏加载失败");
          return;
        }
        {
          // The lock ends with this block, before the loaded event is raised; a listener calling
          // ad() or UnLoad would otherwise deadlock.
          std::lock_guard lock(self->m_mutex);
          self->m_ad = loaded;
        }
        self->HandleOnAdLoaded();
        // A strong capture would form a cycle: this object holds the ad, whose events would hold
        // this object.
        std::weak_ptr<Ads> weakSelf = self;
        loaded->OnAdFullScreenContentClosed += [weakSelf] {
          if (auto s = weakSelf.lock()) s->HandleOnAdClosed();
        };
        loaded->OnAdFullScreenContentFailed += [weakSelf](const sdk::AdError& e) {
          if (auto s = weakSelf.lock()) s->HandOnAdFailedToShow(e.ToString());
        };
        engine::Log::Error("---插屏加载success");
      });
}

void IntersAd::Show() {
  bool complete = IsComplete();
  NuboConsole::Log(complete);
  if (!complete) return;
  if (auto a = ad()) a->Show();
}

void IntersAd::UnLoad() {
  std::shared_ptr<sdk::InterstitialAd> a;
  {
    // Taking the pointer out under the lock means a second call finds null and does not destroy
    // the ad twice.
    std::lock_guard lock(m_mutex);
    a = std::move(m_ad);
  }
  if (a) a->Destroy();
  Ads::UnLoad();
}

}  // namespace Rindle::Manager
