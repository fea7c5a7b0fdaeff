/*
 * Lets a ball fall from the hoop to a fixed height and hands it over to the ground when the fall
 * ends. Invoke parents the ball to the hoop and starts the tween; the completion callback moves
 * the ball to the ground container and takes it out of the hoop.
 */
#include "Scripts/Component/Container/Universal/BallIntoBasketEffect.h"

#include <cmath>

#include "Scripts/Component/Container/GroundContainer.h"
#include "Scripts/Component/Container/Universal/UniversalContainer.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/NuboConsole.h"
#include "engine/core/Transform.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Component::Container::Universal {

void BallIntoBasketEffect::Invoke(BaseComponent* object) {
  if (!target || !object) return;
  NuboConsole::Log("进了篮球篮");
  DragDrop::SetParent(*object, target);
  object->SetSortingOrder(0);
  auto& services = ObjectServices::Get();
  services.PlaySound(Sound);
  // Read after SetParent, so y is in the hoop's space, like Floor.
  float y = object->transform()->localPosition().y;
  // A higher start falls longer: 8 units above Floor gives sqrt(8 * 0.5) = 2 seconds.
  float duration = std::sqrt(std::fabs(y - Floor) * 0.5f);
  // The callback runs later, so it holds references it can test; if the ball is gone by then, it
  // does nothing.
  engine::Ref<BaseComponent> ball(object);
  engine::Ref<BaseComponent> hoop(target);
  engine::Tween fall = engine::DOLocalMoveY(object->transform(), Floor, duration).SetEase(engine::Ease::OutBounce);
  fall.OnComplete([ball, hoop] {
    BaseComponent* b = ball.get();
    if (!b) return;
    BaseComponent* ground = ObjectServices::Get().Ground();
    if (ground) {
      DragDrop::SetParent(*b, ground);
      b->SetContainer(ground);
      if (auto* box = dynamic_cast<IContainer*>(ground); box && !box->Items().ContainsKey(b->data->instanceId))
        box->Items().Add(b->data->instanceId, engine::Ref<BaseComponent>(b));
    }
    if (auto* h = dynamic_cast<UniversalContainer*>(hoop.get())) h->ComeOut(b->data->instanceId);
  });
  GroundContainer::FollowBounce(fall, object);
  object->SetMoveTween(fall);
}

}  // namespace Rindle::Component::Container::Universal
