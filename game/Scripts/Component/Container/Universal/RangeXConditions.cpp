/*
 * Asks the container's InRange_X about the object at each call, storing nothing. Without a target
 * or an object the answer is no.
 */
#include "Scripts/Component/Container/Universal/RangeXConditions.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Component::Container::Universal {

RangeXConditions::RangeXConditions(UniversalContainer* container) : target(container) { DisposeWithContainer(this, container); }

bool RangeXConditions::Decided(BaseComponent* object) { return target && object && target->InRange_X(object); }

}  // namespace Rindle::Component::Container::Universal
