#pragma once
// The interstitial state object of the ads manager's preload pool. It loads an interstitial
// of the compiled-in unit (its own id is only a label) but never shows it: IsComplete
// answers false.
#include <memory>
#include <mutex>

#include "AdmobExtension/Ads.h"
#include "sdk/MobileAds.h"

namespace Rindle::Manager {

class IntersAd : public Ads {
 public:
  using Ads::Ads;
  ~IntersAd() override;

  AdTypes Type() const override { return AdTypes::Inters; }
  // Must be called on an IntersAd owned by a shared_ptr (the answer holds it weakly).
  void Load() override;
  void Show() override;
  void UnLoad() override;
  bool IsComplete() override { return false; }

  std::shared_ptr<sdk::InterstitialAd> ad() const;

 private:
  mutable std::mutex m_mutex;
  std::shared_ptr<sdk::InterstitialAd> m_ad;
};

}  // namespace Rindle::Manager
