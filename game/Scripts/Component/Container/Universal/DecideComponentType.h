#pragma once
// The object's kind is among the container's allowTypes: the container's own list, taken when
// the condition is built, so a later change of that list is seen.
#include <vector>

#include "Scripts/Component/Container/Universal/UniversalPart.h"
#include "Scripts/Component/Container/Universal/UniversalTypes.h"
#include "Scripts/Model/ComponentType.h"

namespace Rindle::Component::Container::Universal {

class DecideComponentType : public BaseScript, public Core::IContainer_Conditions {
 public:
  explicit DecideComponentType(UniversalContainer* container);
  UniversalContainer* target = nullptr;
  const std::vector<Model::ComponentType>* allTypes = nullptr;
  engine::Collider2D* collider() const { return RangeCollider(target); }
  bool Decided(BaseComponent* object) override;
  // Drops the list and the container.
  void OnDestroy() override;
};

}  // namespace Rindle::Component::Container::Universal
