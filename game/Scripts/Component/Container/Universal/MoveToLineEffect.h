#pragma once
// Puts the object on the container's line: its place point on the range's bottom (or top) line,
// moving a quarter second per unit of height; with `tune` the object is also kept inside the
// range horizontally. The object's container becomes this one, without entering its Items.
#include "Scripts/Component/Container/Universal/BaseInEffect.h"

namespace Rindle::Component::Container::Universal {

class MoveToLineEffect : public BaseInEffect {
 public:
  static constexpr float SecondsPerUnit = 0.25f;
  explicit MoveToLineEffect(UniversalContainer* container) : BaseInEffect(container) {}
  void Invoke(BaseComponent* object) override;
};

}  // namespace Rindle::Component::Container::Universal
