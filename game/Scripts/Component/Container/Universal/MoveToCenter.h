#pragma once
// Moves the object to the container's origin or to the midpoint of one side of its range. The
// time depends on how far that point lies from the container's origin (a third of a second per
// unit), not on where the object was let go; with no side the object is there at once.
#include "Scripts/Component/Container/Universal/BaseInEffect.h"

namespace Rindle::Component::Container::Universal {

class MoveToCenter : public BaseInEffect {
 public:
  static constexpr float Speed = 3.0f;
  explicit MoveToCenter(UniversalContainer* container) : BaseInEffect(container) {}
  void Invoke(BaseComponent* object) override;
};

}  // namespace Rindle::Component::Container::Universal
