/*
 * Asks the container's InRange_Y about the object at each call, storing nothing. Without a target
 * or an object the answer is no.
 */
#include "Scripts/Component/Container/Universal/RangeYConditions.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Component::Container::Universal {

RangeYConditions::RangeYConditions(UniversalContainer* container) : target(container) { DisposeWithContainer(this, container); }

bool RangeYConditions::Decided(BaseComponent* object) { return target && object && target->InRange_Y(object); }

}  // namespace Rindle::Component::Container::Universal
