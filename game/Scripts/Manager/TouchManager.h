#pragma once
// The single source of touch input for room interaction. Every frame it samples up to ten
// touches (or the mouse where touch is unsupported), routes each sample to its finger's record,
// picks the touched object at touch-down and raises the touch events. The check events run
// before any other listener of their plain event. Disabling releases every finger still down;
// the back key works even while disabled.
#include <functional>
#include <memory>
#include <vector>

#include "Scripts/Core/MonoSingleton.h"
#include "Scripts/Manager/ClickWeight.h"
#include "Scripts/Manager/TouchEvent.h"
#include "Scripts/Manager/VTouch.h"

namespace Rindle::Manager {

class TouchManager : public Core::MonoSingleton<TouchManager> {
 public:
  std::vector<std::shared_ptr<VTouch>> vTouches;
  std::unique_ptr<TouchEvent> onTouchDown;
  std::unique_ptr<TouchEvent> onTouchMove;
  std::unique_ptr<TouchEvent> onTouchUp;
  std::unique_ptr<TouchEvent> onTouchDownCheck;
  std::unique_ptr<TouchEvent> onTouchMoveCheck;
  std::unique_ptr<TouchEvent> onTouchUpCheck;
  std::unique_ptr<TouchEvent> onTouchUpdate;
  std::vector<std::unique_ptr<VTouchInfo>> touchInfos;
  int touchCount = 0;

  void Init() override;
  void Dispose() override {}

  bool Disable() const { return _disable; }
  void SetDisable(bool value);

  engine::Transform* ClickObjCheck(const VTouch& touch);

  void TouchDown(VTouchInfo* info);
  void TouchMove(VTouchInfo* info);
  void TouchUp(VTouchInfo* info);
  void TouchUpdate(VTouchInfo* info);
  void TouchObjDown_Check(VTouchInfo* info);
  void TouchObjMove_Check(VTouchInfo* info);
  void TouchObjUp_Check(VTouchInfo* info);
  void CreateMyTouch();

  // Where platform touches come from; empty = the engine's Input (tests feed their own).
  using TouchSource = std::function<std::vector<engine::Touch>()>;
  static void SetTouchSource(TouchSource source);

 protected:
  void Update() override;

 private:
  bool _disable = false;
  // Set for a record released by disabling, until its finger's next sample, so that a later
  // disabling does not release the same finger again.
  std::vector<bool> m_released;
  static inline TouchSource s_source;
};

}  // namespace Rindle::Manager
