/*
 * Reparents the object, works out a world-space goal from the range and the place point, and
 * tweens there in the container's local space.
 */
#include "Scripts/Component/Container/Universal/MoveToLineEffect.h"

#include <cmath>

#include "Scripts/Component/Container/Universal/KeepInside.h"
#include "Scripts/Component/Container/Universal/UniversalContainer.h"
#include "engine/core/Transform.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Component::Container::Universal {

void MoveToLineEffect::Invoke(BaseComponent* object) {
  if (!target || !object) return;
  DragDrop::SetParent(*object, target);
  object->SetContainer(target);
  engine::Bounds range = target->GetRange();
  float place = object->PlacePoint().y;
  float line = 0;
  switch (target->direction) {
    case Direction::None:
    // The place point counts as an offset from the object's position: a bottom of -2 and an offset
    // of -0.5 give a line at -1.5.
    case Direction::Bottom: line = range.min().y - place; break;
    case Direction::Top: line = range.max().y - place; break;
    case Direction::Left:
    case Direction::Right: line = 0; break;
  }
  float x = object->transform()->position().x;
  if (target->tune) x = KeepInside(x, range, ContainerComponent::ItemBox(object));
  engine::Vector3 local = target->transform()->InverseTransformPoint({x, line, 0});
  // Both heights are local to the container, which holds only because the parent was set above; 2
  // units take half a second.
  float duration = std::fabs(object->transform()->localPosition().y - local.y) * SecondsPerUnit;
  object->SetMoveTween(engine::DOLocalMove(object->transform(), {local.x, local.y, 0}, duration));
}

}  // namespace Rindle::Component::Container::Universal
