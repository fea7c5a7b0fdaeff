#pragma once
// A basket: the object is kept inside the basket horizontally and either rests with its place
// point on the rim (when the reference point "basketpoint" lies less than half the object's
// height above the rim) or drops to the reference point's height.
#include "Scripts/Component/Container/Universal/BaseInEffect.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace Rindle::Component::Container::Universal {

class BasketEffect : public BaseInEffect {
 public:
  static constexpr float MoveTime = 0.3f;
  explicit BasketEffect(UniversalContainer* container);

  engine::Ref<engine::Transform> point;
  engine::Vector3 referencePoint{0, 0, 0};
  engine::Vector3 max{0, 0, 0};
  engine::Vector3 min{0, 0, 0};
  float distance = 0;

  void Invoke(BaseComponent* object) override;
};

}  // namespace Rindle::Component::Container::Universal
