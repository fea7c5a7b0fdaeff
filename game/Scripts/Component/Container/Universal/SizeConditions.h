#pragma once
// The object fits the range: its height, then its width.
#include <memory>

#include "Scripts/Component/Container/Universal/SizeHightConditions.h"
#include "Scripts/Component/Container/Universal/SizeWidthConditions.h"

namespace Rindle::Component::Container::Universal {

class SizeConditions : public BaseScript, public Core::IContainer_Conditions {
 public:
  explicit SizeConditions(UniversalContainer* container);
  UniversalContainer* target = nullptr;
  std::shared_ptr<SizeHightConditions> hightConditions;
  std::shared_ptr<SizeWidthConditions> widthConditions;
  engine::Collider2D* collider() const { return RangeCollider(target); }
  bool Decided(BaseComponent* object) override;
  // Disposes both parts.
  void OnDestroy() override;
};

}  // namespace Rindle::Component::Container::Universal
