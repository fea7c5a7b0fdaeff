/*
 * Toggles a switch on each tap, stores it under "ss" and moves the child "mask" to match. Without
 * that child, only the stored state changes.
 */
#include "Scripts/Other/ScreenAnimPrint.h"

#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"

namespace Rindle::Other {

ScreenAnimPrint::ScreenAnimPrint(Component::BaseComponent* cpt) : target(cpt) {}

void ScreenAnimPrint::Wire() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  Listen(cpt->onTouchUp, "Tap", [this](Manager::VTouchInfo*) { Tap(); });
  mask = engine::Ref<engine::Transform>(cpt->transform()->Find("mask"));
  switchState = Value<bool>(cpt->jObject, "ss");
  DisposeOnDestroy(cpt);
}

void ScreenAnimPrint::Tap() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  switchState = !switchState;
  cpt->jObject["ss"] = switchState;
  Play();
}

void ScreenAnimPrint::Play() {
  // A slide still running would go on moving the mask after the jump back to 0, so it is killed
  // first. Switching on slides to 2.1 in one second; switching off is immediate.
  if (tweener) tweener.Kill();
  tweener = engine::Tween();
  engine::Transform* m = mask.get();
  if (!m) return;
  if (switchState) {
    tweener = engine::DOLocalMoveX(m, 2.1f, 1.0f);
  } else {
    engine::Vector3 p = m->localPosition();
    p.x = 0;
    m->SetLocalPosition(p);
  }
}

}  // namespace Rindle::Other
