/*
 * Drives two tweens on one child: a growth made anew at each show, and an endless spin made once
 * and restarted.
 */
#include "Effects/GlowHighlight.h"

#include "engine/tween/Shortcuts.h"

namespace NuboEffect {

void ShowSpecial::Init() {
  if (isInit) return;
  isInit = true;
  guang_Tf = transform()->Find("guang");
  engine::Transform* guang = guang_Tf.get();
  if (!guang) return;
  guang->SetLocalScale({0, 0, 0});
  // Each loop adds 90 degrees: 180 degrees a second, for as long as the object is shown.
  rotateTween = engine::DORotate(guang, {0, 0, 90}, 0.5f);
  // Without auto-kill off, the spin could not be relied on for the later Restart and Rewind calls.
  rotateTween.SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Incremental).SetAutoKill(false);
  rotateTween.Pause();
}

void ShowSpecial::OnEnable() {
  Init();
  engine::Transform* guang = guang_Tf.get();
  if (!guang) return;
  scaleTween = engine::DOScale(guang, 1.0f, 0.5f);
  if (rotateTween) rotateTween.Restart();
}

void ShowSpecial::OnDisable() {
  // Stops the growth where it is, so that it can't enlarge the child again after the reset to zero
  // below.
  if (scaleTween) scaleTween.Kill(false);
  if (rotateTween) rotateTween.Rewind();
  if (engine::Transform* guang = guang_Tf.get()) guang->SetLocalScale({0, 0, 0});
}

}  // namespace NuboEffect
