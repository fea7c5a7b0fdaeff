/*
 * Leaves the vertical test to the container's Contains_Y, with a null container or object counting
 * as a refusal, and registers itself through DisposeWithContainer.
 */
#include "Scripts/Component/Container/Universal/ContainsYConditions.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Component::Container::Universal {

ContainsYConditions::ContainsYConditions(UniversalContainer* container) : target(container) { DisposeWithContainer(this, container); }

bool ContainsYConditions::Decided(BaseComponent* object) { return target && object && target->Contains_Y(object); }

}  // namespace Rindle::Component::Container::Universal
