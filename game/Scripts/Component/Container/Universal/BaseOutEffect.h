#pragma once
// Base of the come-out effects: each serves one container and ends with its destroy event.
#include "Scripts/Component/Container/Universal/UniversalPart.h"
#include "Scripts/Component/Container/Universal/UniversalTypes.h"

namespace Rindle::Component::Container::Universal {

class BaseOutEffect : public BaseScript, public Core::IComeOut_Effect {
 public:
  explicit BaseOutEffect(UniversalContainer* container);
  UniversalContainer* target = nullptr;
  engine::Transform* transform() const;
  engine::Collider2D* collider() const { return RangeCollider(target); }
  void Invoke(BaseComponent* object) override {}
  void OnDestroy() override {}
};

}  // namespace Rindle::Component::Container::Universal
