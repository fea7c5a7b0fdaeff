#include "Scripts/Manager/SceneServices.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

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
};

void FillDefaults(Slots& s) {
  s.exitGame = [] {};
  s.bannerIsShow = [] { return false; };
  s.bannerHeight = [] { return 0.0f; };
  s.showBanner = [] {};
  s.currentUIContrl = []() -> UIContrl* { return nullptr; };
  s.hasScene = [](const std::string& name) {
    static const std::array<const char*, 7> rooms = {"Restaurant", "PlayGround", "ArtClassRoom", "MusicRoom",
                                                     "ClassRoom",  "Laboratory", "OfficeRoom"};
    for (const char* r : rooms)
      if (name == r) return true;
    return false;
  };
  s.asyncResource = [](const std::string& path, SceneServices::AssetDone done) {
    auto request = engine::Resources::LoadAsync<engine::GameObject>(path);
    request->AddCompleted([done = std::move(done)](engine::AsyncOperation& op) {
      if (done) done(static_cast<engine::ResourceRequest&>(op).asset());
    });
  };
  s.subRefrenceCount = [](const std::string&) {};
  s.queryOrder = [](engine::GameObject*) -> std::optional<std::vector<ClickWeight>> { return std::nullopt; };
}

Slots& State() {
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
void SceneServices::Reset() { FillDefaults(State()); }

}  // namespace Rindle::Manager
