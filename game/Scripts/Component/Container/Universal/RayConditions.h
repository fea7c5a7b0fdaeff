/*
 * A condition part that holds no geometry of its own: Decided and collider both go back to the
 * container it was built for.
 */
#pragma once
// The object's place point lies inside the container's collider.
#include "Scripts/Component/Container/Universal/UniversalPart.h"
#include "Scripts/Component/Container/Universal/UniversalTypes.h"

namespace Rindle::Component::Container::Universal {

class RayConditions : public BaseScript, public Core::IContainer_Conditions {
 public:
  explicit RayConditions(UniversalContainer* container);
  UniversalContainer* target = nullptr;
  engine::Collider2D* collider() const { return RangeCollider(target); }
  bool Decided(BaseComponent* object) override;
  // Empty because target is a plain pointer and this part owns nothing.
  void OnDestroy() override {}
};

}  // namespace Rindle::Component::Container::Universal
