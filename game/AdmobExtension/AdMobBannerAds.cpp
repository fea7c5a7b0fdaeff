/*
 * Drives one banner view: a load creates it hidden, a show reveals it once the loaded flag is set,
 * and both show and hide recompute the main camera's rectangle from the banner's height. The
 * isShow flag ties these steps together, since the height counts as 0 while it is false.
 * ShowBanner without a view only starts a load, so it has to be called again after the ad has
 * arrived.
 */
#include "AdmobExtension/AdMobBannerAds.h"

#include "AdmobExtension/AdsHooks.h"
#include "AdmobExtension/MyConst.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

void AdMobBannerAds::Start() { engine::Object::DontDestroyOnLoad(gameObject()); }

void AdMobBannerAds::LoadBanner() {
  if (bannerView) return;
  bannerView = sdk::MobileAds()->CreateBannerView(MyConst::MyGameId.adBanner,
                                                  sdk::AdSize{sdk::AdSize::FullWidth, 50}, adPosition);
  m_loaded->store(false);
  engine::Log::Error("LoadBanner--->");
  // The handlers hold the flag weakly, so a notice that comes after the component is gone finds
  // nothing to set and touches no member.
  std::weak_ptr<std::atomic<bool>> flag = m_loaded;
  bannerView->OnBannerAdLoaded += [flag] {
    engine::Log::Info("Handle Admob Banner Loaded");
    if (auto f = flag.lock()) f->store(true);
  };
  bannerView->OnBannerAdLoadFailed += [flag](const sdk::AdError& error) {
    engine::Log::Error("Banner view failed to load an ad with error : " + error.ToString());
    if (auto f = flag.lock()) f->store(false);
  };
  bannerView->LoadAd(sdk::AdRequest{});
  HideBanner();
}

void AdMobBannerAds::HandleOnBannerLoaded() {
  engine::Log::Info("Handle Admob Banner Loaded");
  m_loaded->store(true);
}

void AdMobBannerAds::HandleOnBannerLoadFailed(const sdk::AdError& error) {
  engine::Log::Error("Banner view failed to load an ad with error : " + error.ToString());
  m_loaded->store(false);
}

void AdMobBannerAds::ShowBanner() {
  if (isShow) return;
  if (ToolsByTovik::MyTools::GetSceneName() == "Start") return;
  if (!bannerView) {
    LoadBanner();
    return;
  }
  bool isLoaded = loaded();
  engine::Log::Info("show banner----" + NuboConsole::ToText(isLoaded));
  if (!isLoaded) return;
  engine::Log::Info("show banner----");
  engine::Log::Info("show banner----real");
  bannerView->Show();
  // Set before ApplyViewport, because HeightInPixels answers 0 while this is false and the camera
  // would keep the whole screen.
  isShow = true;
  ApplyViewport();
  if (AdsHooks::BannerHeightInPixel) AdsHooks::BannerHeightInPixel(bannerView->GetHeightInPixels());
}

void AdMobBannerAds::HideBanner() {
  if (!bannerView) return;
  isShow = false;
  bannerView->Hide();
  if (AdsHooks::BannerHeightInPixel) AdsHooks::BannerHeightInPixel(0.0f);
  ApplyViewport();
}

float AdMobBannerAds::HeightInPixels() {
  engine::Log::Error("isShow" + NuboConsole::ToText(isShow));
  return bannerView && isShow ? bannerView->GetHeightInPixels() : 0.0f;
}

void AdMobBannerAds::ApplyViewport() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;  // a scene without a main camera has nothing to cut
  float screenHeight = static_cast<float>(engine::Screen::height());
  if (screenHeight <= 0) return;
  // On a 2000 pixel screen a 150 pixel banner gives (2000 - 150) / 2000 = 0.925; with no banner
  // showing the result is 1.
  camera->SetRect(engine::Rect{0, 0, 1, (screenHeight - HeightInPixels()) / screenHeight});
}
