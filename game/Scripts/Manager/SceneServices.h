#pragma once
// What the touch, view-stack and scene-transition managers need of managers that are built
// elsewhere (start-up hub, asset queue, banner, room-model manager, object base). Each slot has
// a working default so the three managers run on their own; the owning manager fills its slot
// when it starts (and tests script them). Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Manager/ClickWeight.h"

namespace engine {
class Object;
class GameObject;
}  // namespace engine

namespace Rindle::Manager {

class UIContrl;

struct SceneServices {
  // The start-up hub's exit operation (native exit dialog). Default: nothing.
  static std::function<void()>& ExitGame();

  // The banner: shown flag, height in pixels while shown, and the show request.
  // Defaults: not shown, 0, nothing.
  static std::function<bool()>& BannerIsShow();
  static std::function<float()>& BannerHeightInPixels();
  static std::function<void()>& ShowBanner();

  // The start-up hub's current view stack. Default: none.
  static std::function<UIContrl*()>& CurrentUIContrl();

  // Whether a scene name is a room (the room-model manager's test). Default: the seven rooms.
  static std::function<bool(const std::string&)>& HasScene();

  // The asset-loading queue: the template at `path` arrives later through `done` (null when
  // missing); and the release by path, which has no effect. Default: the engine's async load.
  using AssetDone = std::function<void(std::shared_ptr<engine::Object>)>;
  static std::function<void(const std::string& path, AssetDone done)>& AsyncResource();
  static std::function<void(const std::string& path)>& SubRefrenceCount();

  // The pick chain of the interactive object on `go` (none when `go` carries no interactive
  // object). Default: no object is interactive.
  static std::function<std::optional<std::vector<ClickWeight>>(engine::GameObject* go)>& QueryOrder();

  // Restores every default (tests).
  static void Reset();
};

}  // namespace Rindle::Manager
