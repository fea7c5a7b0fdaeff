/*
 * Declares the y half of the test that ContainsConditions combines with the x half; it can also be
 * used alone.
 */
#pragma once
// The object's box lies within the range in y.
#include "Scripts/Component/Container/Universal/UniversalPart.h"
#include "Scripts/Component/Container/Universal/UniversalTypes.h"

namespace Rindle::Component::Container::Universal {

class ContainsYConditions : public BaseScript, public Core::IContainer_Conditions {
 public:
  explicit ContainsYConditions(UniversalContainer* container);
  UniversalContainer* target = nullptr;
  engine::Collider2D* collider() const { return RangeCollider(target); }
  bool Decided(BaseComponent* object) override;
  // Nothing to release: the only member is a plain pointer to the container, which this class does
  // not own.
  void OnDestroy() override {}
};

}  // namespace Rindle::Component::Container::Universal
