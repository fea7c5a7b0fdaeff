#pragma once
// The object has not been in this container since it was last picked up.
#include "Scripts/Component/Container/Universal/BaseConditions.h"

namespace Rindle::Component::Container::Universal {

class LastParentConditions : public BaseConditions {
 public:
  explicit LastParentConditions(UniversalContainer* container);
  bool Decided(BaseComponent* object) override;
};

}  // namespace Rindle::Component::Container::Universal
