/*
 * Swings the object once for each tap, ignoring further taps until the swing has ended.
 */
#include "Scripts/Other/Lantern.h"

#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"

namespace Rindle::Other {

Lantern::Lantern(Component::BaseComponent* cpt) : target(cpt) {}

void Lantern::Wire() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  DisposeOnDestroy(cpt);
  Listen(cpt->onTouchUp, "Tap", [this](Manager::VTouchInfo*) { Tap(); });
  cpt->SetEulerAngles(0);
}

void Lantern::Tap() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt || isPlaying) return;
  isPlaying = true;
  engine::Transform* t = cpt->transform();
  // The completion callback checks this before it touches `isPlaying`, as the lantern may be gone
  // by then.
  std::weak_ptr<Prop> weak = weak_from_this();
  sequence = engine::DOTween::Sequence();
  // Four yoyo passes end back at -20, from where the last step returns to 0. The swing takes 0.2 +
  // 4 * 0.4 + 0.2 = 2 seconds.
  sequence.Append(engine::DORotate(t, {0, 0, -20}, 0.2f).SetEase(engine::Ease::InOutSine))
      .Append(engine::DORotate(t, {0, 0, 20}, 0.4f).SetLoops(4, engine::LoopType::Yoyo).SetEase(engine::Ease::InOutSine))
      .Append(engine::DORotate(t, {0, 0, 0}, 0.2f).SetEase(engine::Ease::InOutSine))
      .OnComplete([weak, this] {
        if (weak.lock()) isPlaying = false;
      });
}

void Lantern::OnDestroy() {
  // Stops the tween from turning a transform that may be going away.
  if (sequence) sequence.Kill();
  sequence = engine::Sequence();
}

}  // namespace Rindle::Other
