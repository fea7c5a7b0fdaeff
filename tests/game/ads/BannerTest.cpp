/*
 * Drives the banner component through load, show, hide and refresh against a scripted ads backend,
 * and checks two effects outside it: the main camera's viewport height and the pixel heights
 * passed to the BannerHeightInPixel hook. A load has to be answered before a show can succeed, so
 * tests go through Loaded(), which requests the view and settles the answer. Changing scene
 * replaces the camera under observation, so the fixture's camera pointer has to follow the active
 * scene.
 */
#include <gtest/gtest.h>

#include "AdmobExtension/AdMobBannerAds.h"
#include "AdmobExtension/MyConst.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "game/ads/AdsFixture.h"

namespace {

class BannerTest : public ads_test::AdsFixture {
 protected:
  void SetUp() override {
    AdsFixture::SetUp();
    ads->SetScreen(1920, 1080, 2.0f);  // a 50-unit banner is 100 pixels high
    InScene("Map");
    AdsHooks::BannerHeightInPixel = [this](float h) { reported.push_back(h); };
  }
  // Repoints camera at the new scene's own camera, so later viewport checks read the one tagged as
  // main rather than one left from an earlier scene.
  void InScene(const std::string& name) {
    engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene(name));
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    camera = go->AddComponent<engine::Camera>();
  }
  // A banner view whose first load has answered (or is held, with hold).
  AdMobBannerAds* Loaded(bool hold = false) {
    // The script has to be in place before LoadBanner issues its request. The held answer stays
    // pending through Settle() until ReleaseHeldLoads().
    if (hold) ads->ScriptLoad(MyConst::MyGameId.adBanner, sdk::LoadScript{true, 0.0, {}, true});
    AdMobBannerAds* banner = AdMobBannerAds::Instance();
    banner->LoadBanner();
    Settle();
    return banner;
  }
  float ViewportHeight() const { return camera->rect().height; }
  // Share of the screen left under the banner: with height 1080 it is (1080 - 100) / 1080, about
  // 0.907.
  static float Cut() { return (engine::Screen::height() - 100.0f) / engine::Screen::height(); }

  engine::Camera* camera = nullptr;
  std::vector<float> reported;
};

TEST_F(BannerTest, LoadCreatesOneHiddenTopViewOnce) {
  AdMobBannerAds* banner = Loaded();
  banner->LoadBanner();
  auto views = ads->Banners();
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].adUnitId, MyConst::MyGameId.adBanner);
  EXPECT_EQ(views[0].position, sdk::AdPosition::Top);
  EXPECT_TRUE(views[0].loaded);
  EXPECT_FALSE(views[0].visible);
  EXPECT_TRUE(banner->loaded());
  EXPECT_FALSE(banner->isShow);
  EXPECT_EQ(ViewportHeight(), 1.0f);
  EXPECT_EQ(ads->calls().Count("CreateBannerView"), 1u);
}

TEST_F(BannerTest, ShowCutsTheViewportByTheBannerHeightOnceAndHideRestoresIt) {
  AdMobBannerAds* banner = Loaded();
  reported.clear();  // LoadBanner's own hide reported 0
  banner->ShowBanner();
  EXPECT_TRUE(banner->isShow);
  EXPECT_TRUE(ads->Banners()[0].visible);
  EXPECT_FLOAT_EQ(ViewportHeight(), Cut());
  EXPECT_FLOAT_EQ(ViewportHeight(), 980.0f / 1080.0f);
  EXPECT_EQ(camera->rect().x, 0.0f);
  EXPECT_EQ(camera->rect().y, 0.0f);
  EXPECT_EQ(camera->rect().width, 1.0f);
  EXPECT_EQ(banner->HeightInPixels(), 100.0f);

  banner->ShowBanner();  // already shown: no second cut, nothing reported
  EXPECT_FLOAT_EQ(ViewportHeight(), Cut());
  EXPECT_EQ(reported, std::vector<float>{100.0f});

  banner->HideBanner();
  EXPECT_FALSE(banner->isShow);
  EXPECT_EQ(ViewportHeight(), 1.0f);
  EXPECT_EQ(banner->HeightInPixels(), 0.0f);  // loaded view, but hidden
  EXPECT_EQ(reported, (std::vector<float>{100.0f, 0.0f}));
  EXPECT_FALSE(ads->Banners()[0].visible);

  banner->ShowBanner();  // shown again at the next show
  EXPECT_FLOAT_EQ(ViewportHeight(), Cut());
}

TEST_F(BannerTest, ShowDoesNothingOnTheTitleSceneOrBeforeTheLoadedNotice) {
  struct Case {
    const char* scene;
    bool hold;
  };
  // The first case has a loaded view but the wrong scene, the second the right scene but no answer
  // yet. Map has to come last, because the checks after the loop use its component and camera.
  for (const Case c : {Case{"Start", false}, Case{"Map", true}}) {
    SCOPED_TRACE(c.scene);
    // Reset comes before InScene, so the scene and camera are built in the fresh world.
    Reset();
    InScene(c.scene);
    AdMobBannerAds* banner = Loaded(c.hold);
    reported.clear();
    banner->ShowBanner();
    EXPECT_FALSE(banner->isShow);
    EXPECT_EQ(ViewportHeight(), 1.0f);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(ads->calls().Count("ShowBanner"), 0u);
    ads->ReleaseHeldLoads();
    Settle();
  }
  // After the late loaded notice, the next show goes through.
  AdMobBannerAds::Instance()->ShowBanner();
  EXPECT_TRUE(AdMobBannerAds::Instance()->isShow);
  EXPECT_FLOAT_EQ(ViewportHeight(), Cut());
}

TEST_F(BannerTest, HideBeforeLoadAndShowWithoutAView) {
  // Half height is a marker: a hide that wrongly restored the viewport would turn 0.5 into 1.
  camera->SetRect(engine::Rect{0, 0, 1, 0.5f});
  AdMobBannerAds* banner = AdMobBannerAds::Instance();
  banner->HideBanner();  // no view: nothing at all
  EXPECT_EQ(ViewportHeight(), 0.5f);
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(banner->HeightInPixels(), 0.0f);

  banner->ShowBanner();  // no view: loads one instead of showing
  EXPECT_NE(banner->bannerView, nullptr);
  EXPECT_FALSE(banner->isShow);
  // The load started by this show runs its own hide, which replaces the 0.5 set above with the
  // full height.
  EXPECT_EQ(ViewportHeight(), 1.0f);
}

TEST_F(BannerTest, FailedRefreshClearsLoadedButKeepsTheBannerShown) {
  AdMobBannerAds* banner = Loaded();
  banner->ShowBanner();
  // Scripted only after the first load has succeeded, so the failure hits the refresh of a banner
  // already on screen. The loaded flag drops while isShow stays true.
  ads->ScriptLoad(MyConst::MyGameId.adBanner, sdk::LoadScript{false, 0.0});
  ads->RefreshBanners();
  Settle();
  EXPECT_FALSE(banner->loaded());
  EXPECT_TRUE(banner->isShow);
  EXPECT_TRUE(Logged("E:Banner view failed to load an ad with error : "));
}

TEST_F(BannerTest, NoMainCameraIsNotAFault) {
  engine::Object::DestroyImmediate(camera->gameObject());
  // The component died with its object, so the pointer is cleared; ViewportHeight() can't be used
  // in the rest of this test.
  camera = nullptr;
  AdMobBannerAds* banner = Loaded();
  banner->ShowBanner();
  EXPECT_TRUE(banner->isShow);
  banner->HideBanner();
  EXPECT_FALSE(banner->isShow);
}

}  // namespace
