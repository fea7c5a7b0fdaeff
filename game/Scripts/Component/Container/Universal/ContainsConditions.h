#pragma once
// The range holds the whole object's box: in x, then in y.
#include <memory>

#include "Scripts/Component/Container/Universal/ContainsXConditions.h"
#include "Scripts/Component/Container/Universal/ContainsYConditions.h"

namespace Rindle::Component::Container::Universal {

class ContainsConditions : public BaseScript, public Core::IContainer_Conditions {
 public:
  explicit ContainsConditions(UniversalContainer* container);
  UniversalContainer* target = nullptr;
  std::shared_ptr<ContainsXConditions> xConditions;
  std::shared_ptr<ContainsYConditions> yConditions;
  engine::Collider2D* collider() const { return RangeCollider(target); }
  bool Decided(BaseComponent* object) override;
  // Disposes both parts.
  void OnDestroy() override;
};

}  // namespace Rindle::Component::Container::Universal
