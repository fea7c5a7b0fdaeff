#pragma once
// Base of the conditions that need the container's transform as well as its range; answers
// false until a kind decides otherwise.
#include "Scripts/Component/Container/Universal/UniversalPart.h"
#include "Scripts/Component/Container/Universal/UniversalTypes.h"

namespace Rindle::Component::Container::Universal {

class BaseConditions : public BaseScript, public Core::IContainer_Conditions {
 public:
  explicit BaseConditions(UniversalContainer* container);
  UniversalContainer* target = nullptr;
  engine::Collider2D* collider() const { return RangeCollider(target); }
  // The container's transform, or none without a container.
  engine::Transform* transform() const;
  bool Decided(BaseComponent* object) override { return false; }
  void OnDestroy() override {}
};

}  // namespace Rindle::Component::Container::Universal
