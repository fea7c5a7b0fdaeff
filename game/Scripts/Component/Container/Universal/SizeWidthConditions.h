/*
 * A condition part with no size of its own: Decided and collider both refer back to the container,
 * so the container must outlive any use of them.
 */
#pragma once
// The object is not wider than the container's range.
#include "Scripts/Component/Container/Universal/UniversalPart.h"
#include "Scripts/Component/Container/Universal/UniversalTypes.h"

namespace Rindle::Component::Container::Universal {

class SizeWidthConditions : public BaseScript, public Core::IContainer_Conditions {
 public:
  explicit SizeWidthConditions(UniversalContainer* container);
  UniversalContainer* target = nullptr;
  engine::Collider2D* collider() const { return RangeCollider(target); }
  bool Decided(BaseComponent* object) override;
  // Empty because this part owns nothing.
  void OnDestroy() override {}
};

}  // namespace Rindle::Component::Container::Universal
