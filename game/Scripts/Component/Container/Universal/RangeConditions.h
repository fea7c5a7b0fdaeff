#pragma once
// The object's box overlaps the range: in x, then in y.
#include <memory>

#include "Scripts/Component/Container/Universal/RangeXConditions.h"
#include "Scripts/Component/Container/Universal/RangeYConditions.h"

namespace Rindle::Component::Container::Universal {

class RangeConditions : public BaseScript, public Core::IContainer_Conditions {
 public:
  explicit RangeConditions(UniversalContainer* container);
  UniversalContainer* target = nullptr;
  std::shared_ptr<RangeXConditions> rangeX;
  std::shared_ptr<RangeYConditions> rangeY;
  engine::Collider2D* collider() const { return RangeCollider(target); }
  bool Decided(BaseComponent* object) override;
  // Disposes both parts.
  void OnDestroy() override;
};

}  // namespace Rindle::Component::Container::Universal
