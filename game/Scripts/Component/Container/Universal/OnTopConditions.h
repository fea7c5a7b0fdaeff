#pragma once
// The object's bottom is at or above the range's top, however far above.
#include "Scripts/Component/Container/Universal/UniversalPart.h"
#include "Scripts/Component/Container/Universal/UniversalTypes.h"

namespace Rindle::Component::Container::Universal {

class OnTopConditions : public BaseScript, public Core::IContainer_Conditions {
 public:
  explicit OnTopConditions(UniversalContainer* container);
  UniversalContainer* target = nullptr;
  engine::Collider2D* collider() const { return RangeCollider(target); }
  bool Decided(BaseComponent* object) override;
  void OnDestroy() override {}
};

}  // namespace Rindle::Component::Container::Universal
