#pragma once
// A basketball hoop: the ball drops through and falls to the hoop's floor (local y -4.13) with a
// bounce, then belongs to the room's ground; balls sound their rebounds as on the ground.
#include "Scripts/Component/Container/Universal/BaseInEffect.h"

namespace Rindle::Component::Container::Universal {

class BallIntoBasketEffect : public BaseInEffect {
 public:
  static constexpr float Floor = -4.13f;
  static constexpr const char* Sound = "6投篮";
  explicit BallIntoBasketEffect(UniversalContainer* container) : BaseInEffect(container) {}
  void Invoke(BaseComponent* object) override;
};

}  // namespace Rindle::Component::Container::Universal
