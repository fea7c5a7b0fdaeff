/*
 * Accepts an object only while the container's IsLastContainer does not claim it. A missing target
 * or a null object is refused, not let through.
 */
#include "Scripts/Component/Container/Universal/LastParentConditions.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Component::Container::Universal {

LastParentConditions::LastParentConditions(UniversalContainer* container) : BaseConditions(container) {
  DisposeWithContainer(this, container);
}

bool LastParentConditions::Decided(BaseComponent* object) {
  return target && object && !target->IsLastContainer(object);
}

}  // namespace Rindle::Component::Container::Universal
