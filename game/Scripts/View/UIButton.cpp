/*
 * Recognises a tap by pairing two touch manager events: TouchDown records the finger and the
 * screen point, and TouchUp compares them with the release before raising onClick. Construction
 * subscribes at once and Dispose undoes it, with the inherited disposing flag keeping the teardown
 * from running twice.
 */
#include "Scripts/View/UIButton.h"

#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/TouchManager.h"

namespace Rindle::View {

using Manager::TouchManager;
using Manager::VTouchInfo;

UIButton::UIButton(engine::Transform* transform) : m_transform(transform), onClick(std::make_unique<NuboEvent<>>()) {
  Init();
}

// A button dropped without Dispose stops listening with it.
UIButton::~UIButton() {
  if (!disposing) Dispose(true);
}

std::shared_ptr<UIButton> UIButton::Creator(engine::Transform* transform) { return std::make_shared<UIButton>(transform); }

void UIButton::Init() {
  TouchManager* tm = TouchManager::Instance();
  tm->onTouchDownCheck->AddListener(NuboAction<VTouchInfo*>(this, &UIButton::TouchDown));
  tm->onTouchUpCheck->AddListener(NuboAction<VTouchInfo*>(this, &UIButton::TouchUp));
}

// Records each press wherever it lands; the test against the watched object comes at release.
void UIButton::TouchDown(VTouchInfo* info) {
  m_FingerID = info->fingerId;
  if (info->touch) m_PressPos = engine::Vector2(info->touch->position.x, info->touch->position.y);
}

void UIButton::TouchUp(VTouchInfo* info) {
  // A button whose object is gone has nothing to be tapped on.
  if (!m_transform || info->checkTf.get() != m_transform.get()) return;
  if (!info->touch || info->fingerId != m_FingerID) return;
  engine::Vector2 pos(info->touch->position.x, info->touch->position.y);
  // A release 0.1 pixels from the press still counts as a tap, while one a full pixel away is
  // treated as a drag.
  if ((pos - m_PressPos).magnitude() >= 0.2f) return;
  // With maskByUI off, touches that hit the interface also raise the click.
  if (maskByUI && info->isClickUI) return;
  NuboConsole::Log(std::string("maskByUI:") + (maskByUI ? "True" : "False") + " isClickUI:" +
                   (info->isClickUI ? "True" : "False"));
  onClick->Invoke();
}

void UIButton::Dispose(bool value) {
  if (value && !disposing) {
    m_transform = nullptr;
    // The manager may be gone during teardown, in which case there is nothing to unsubscribe from.
    if (auto* tm = engine::Object::FindObjectOfType<TouchManager>(true)) {
      if (tm->onTouchDownCheck) tm->onTouchDownCheck->RemoveListener(NuboAction<VTouchInfo*>(this, &UIButton::TouchDown));
      if (tm->onTouchUpCheck) tm->onTouchUpCheck->RemoveListener(NuboAction<VTouchInfo*>(this, &UIButton::TouchUp));
    }
    if (onClick) onClick->RemoveAllListeners();
    onClick.reset();
  }
  NuboUIBase::Dispose(value);
}

}  // namespace Rindle::View
