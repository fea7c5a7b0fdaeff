#pragma once
// The one banner ad, at the top of the screen. While it shows, the main camera draws into the
// screen minus a strip of the banner's height at the top (viewport height (H - h) / H).
//
// Threads: the view's loaded and load-failed notices may come on the SDK's thread; they only
// set or clear `loaded`. Everything else runs on the main thread.
#include <atomic>
#include <memory>

#include "Scripts/Core/MonoSingleton.h"
#include "sdk/MobileAds.h"

class AdMobBannerAds : public Rindle::Core::MonoSingleton<AdMobBannerAds> {
 public:
  // Created once by LoadBanner, never released.
  std::shared_ptr<sdk::BannerView> bannerView;
  // The banner is shown and the viewport cut.
  bool isShow = false;
  // Where the view sits; the viewport cut assumes the top.
  sdk::AdPosition adPosition = sdk::AdPosition::Top;

  // The last load notice of the view was a success.
  bool loaded() const { return m_loaded->load(); }

  // Creates and requests the banner once; it stays hidden until ShowBanner.
  void LoadBanner();
  // Shows the loaded banner unless it already shows or the active scene is "Start" (without a
  // view it loads one instead); cuts the viewport and reports the height.
  void ShowBanner();
  // Hides the banner, reports height 0 and gives the main camera the whole screen again.
  void HideBanner();
  // The banner's height in screen pixels while it shows, else 0.
  float HeightInPixels();
  void HandleOnBannerLoaded();
  void HandleOnBannerLoadFailed(const sdk::AdError& error);

 protected:
  void Start() override;

 private:
  // x 0, y 0, width 1, height (screen height - HeightInPixels) / screen height.
  void ApplyViewport();

  std::shared_ptr<std::atomic<bool>> m_loaded = std::make_shared<std::atomic<bool>>(false);
};
