/*
 * Makes the object a child of the container, picks a goal in the container's local space from its
 * direction, and hands the object a tween to that goal.
 */
#include "Scripts/Component/Container/Universal/MoveToCenter.h"

#include <cmath>

#include "Scripts/Component/Container/Universal/UniversalContainer.h"
#include "engine/core/Transform.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Component::Container::Universal {

void MoveToCenter::Invoke(BaseComponent* object) {
  if (!target || !object) return;
  DragDrop::SetParent(*object, target);
  engine::Bounds r = target->GetRange();
  engine::Transform* tf = target->transform();
  engine::Vector3 goal{0, 0, 0};
  switch (target->direction) {
    case Direction::None: break;
    case Direction::Bottom: goal = tf->InverseTransformPoint({r.center.x, r.min().y, 0}); break;
    case Direction::Top: goal = tf->InverseTransformPoint({r.center.x, r.max().y, 0}); break;
    case Direction::Left: goal = tf->InverseTransformPoint({r.min().x, r.center.y, 0}); break;
    case Direction::Right: goal = tf->InverseTransformPoint({r.max().x, r.center.y, 0}); break;
  }
  // The length is measured from the local origin: a goal of (3, 4) is 5 units out and takes 5 / 3,
  // about 1.67 seconds.
  float duration = std::sqrt(goal.x * goal.x + goal.y * goal.y) / Speed;
  object->SetMoveTween(engine::DOLocalMove(object->transform(), goal, duration));
}

}  // namespace Rindle::Component::Container::Universal
