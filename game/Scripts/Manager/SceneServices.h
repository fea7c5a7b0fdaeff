#pragma once
// What the touch, view-stack and scene-transition managers need of managers built elsewhere.
// The start-up hub's exit dialog and view stack, the asset queue, the banner and the object
// base's pick chain are reached by default; the room-model manager's room test and the room
// model's screen conversion have stand-in defaults until their modules fill the slot.
// Tests script any slot. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Manager/ClickWeight.h"
#include "engine/math/Math.h"

namespace engine {
class Object;
class GameObject;
class RectTransform;
}  // namespace engine

namespace Rindle::Manager {

class UIContrl;

struct SceneServices {
  // The start-up hub's exit operation (native exit dialog).
  static std::function<void()>& ExitGame();

  // The banner: shown flag, height in pixels while shown, and the show request.
  static std::function<bool()>& BannerIsShow();
  static std::function<float()>& BannerHeightInPixels();
  static std::function<void()>& ShowBanner();

  // The start-up hub's current view stack.
  static std::function<UIContrl*()>& CurrentUIContrl();

  // Whether a scene name is a room (the room-model manager's test). Default: the seven rooms.
  static std::function<bool(const std::string&)>& HasScene();

  // The asset-loading queue: the template at `path` arrives later through `done` (null when
  // missing); and the release by path, which has no effect. Default: the asset queue.
  using AssetDone = std::function<void(std::shared_ptr<engine::Object>)>;
  static std::function<void(const std::string& path, AssetDone done)>& AsyncResource();
  static std::function<void(const std::string& path)>& SubRefrenceCount();

  // The pick chain of the interactive object on `go` (none when `go` carries no interactive
  // object). Default: the chain of the object base on `go` itself.
  static std::function<std::optional<std::vector<ClickWeight>>(engine::GameObject* go)>& QueryOrder();

  // The active room model's screen-to-interface conversion: a screen point in the local
  // coordinates of `rect`. Default: the interface's own conversion for an overlay canvas.
  static std::function<engine::Vector2(engine::Vector2 screen, engine::RectTransform* rect)>& ScreenToInterface();

  // Restores every default (tests).
  static void Reset();
};

}  // namespace Rindle::Manager
