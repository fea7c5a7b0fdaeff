/*
 * Keeps one table of replaceable functions through which the scene managers reach other managers.
 * The table is built with its defaults on first use, and each accessor returns a reference into
 * it, so a function assigned through one accessor serves every later caller. The default lambdas
 * look up their manager when called, not when the table is filled. Reset refills the same table in
 * place.
 */
#include "Scripts/Manager/SceneServices.h"

#include <array>

#include "AdmobExtension/AdMobBannerAds.h"
#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/UIContrl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Rindle::Manager {

namespace {

struct Slots {
  std::function<void()> exitGame;
  std::function<bool()> bannerIsShow;
  std::function<float()> bannerHeight;
  std::function<void()> showBanner;
  std::function<UIContrl*()> currentUIContrl;
  std::function<bool(const std::string&)> hasScene;
  std::function<void(const std::string&, SceneServices::AssetDone)> asyncResource;
  std::function<void(const std::string&)> subRefrenceCount;
  std::function<std::optional<std::vector<ClickWeight>>(engine::GameObject*)> queryOrder;
  std::function<engine::Vector2(engine::Vector2, engine::RectTransform*)> screenToInterface;
};

// Assigns every slot, which lets it serve both the first build and Reset. A new slot needs a
// default here, since calling an empty std::function throws.
void FillDefaults(Slots& s) {
  s.exitGame = [] { GameManager::Instance()->ExitGame(); };
  s.bannerIsShow = [] { return AdMobBannerAds::Instance()->isShow; };
  s.bannerHeight = [] { return AdMobBannerAds::Instance()->HeightInPixels(); };
  s.showBanner = [] { AdMobBannerAds::Instance()->ShowBanner(); };
  // Gives null when the hub's object is missing or is not a UIContrl.
  s.currentUIContrl = []() -> UIContrl* { return dynamic_cast<UIContrl*>(GameManager::Instance()->UIContrl().get()); };
  s.hasScene = [](const std::string& name) {
    // The same names as SceneModelManager::ALLSCENENAME, so a new room has to be added to both.
    // The match is exact: "Classroom" is no room.
    static const std::array<const char*, 7> rooms = {"Restaurant", "PlayGround", "ArtClassRoom", "MusicRoom",
                                                     "ClassRoom",  "Laboratory", "OfficeRoom"};
    for (const char* r : rooms)
      if (name == r) return true;
    return false;
  };
  s.asyncResource = [](const std::string& path, SceneServices::AssetDone done) {
    DownLoadManager::Instance()->LoadAsync<engine::GameObject>(
        path, [done = std::move(done)](std::shared_ptr<engine::GameObject> asset) {
          // An empty callback is allowed; the load runs and its result is dropped here.
          if (done) done(std::move(asset));
        });
  };
  s.subRefrenceCount = [](const std::string& path) { DownLoadManager::Instance()->SubRefrenceCount(path); };
  s.queryOrder = [](engine::GameObject* go) -> std::optional<std::vector<ClickWeight>> {
    auto* object = go ? go->GetComponent<Component::BaseComponent>() : nullptr;
    // No value means there is no interactive object, which differs from an object whose chain is
    // empty.
    if (!object) return std::nullopt;
    return object->QueryOrder();
  };
  s.screenToInterface = [](engine::Vector2 screen, engine::RectTransform* rect) {
    engine::Vector2 local;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, nullptr, local);
    return local;
  };
}

Slots& State() {
  // The lambda runs once, so later calls leave slots that have been replaced as they are.
  static Slots s = [] {
    Slots fresh;
    FillDefaults(fresh);
    return fresh;
  }();
  return s;
}

}  // namespace

std::function<void()>& SceneServices::ExitGame() { return State().exitGame; }
std::function<bool()>& SceneServices::BannerIsShow() { return State().bannerIsShow; }
std::function<float()>& SceneServices::BannerHeightInPixels() { return State().bannerHeight; }
std::function<void()>& SceneServices::ShowBanner() { return State().showBanner; }
std::function<UIContrl*()>& SceneServices::CurrentUIContrl() { return State().currentUIContrl; }
std::function<bool(const std::string&)>& SceneServices::HasScene() { return State().hasScene; }
std::function<void(const std::string&, SceneServices::AssetDone)>& SceneServices::AsyncResource() {
  return State().asyncResource;
}
std::function<void(const std::string&)>& SceneServices::SubRefrenceCount() { return State().subRefrenceCount; }
std::function<std::optional<std::vector<ClickWeight>>(engine::GameObject*)>& SceneServices::QueryOrder() {
  return State().queryOrder;
}
std::function<engine::Vector2(engine::Vector2, engine::RectTransform*)>& SceneServices::ScreenToInterface() {
  return State().screenToInterface;
}
// Functions are assigned into the existing table, so references taken earlier stay valid and see
// the defaults again.
void SceneServices::Reset() { FillDefaults(State()); }

}  // namespace Rindle::Manager
