/*
 * Passes the question to the container's Contains_X and answers false when the container or the
 * object is null; construction also registers the condition for disposal.
 */
#include "Scripts/Component/Container/Universal/ContainsXConditions.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Component::Container::Universal {

ContainsXConditions::ContainsXConditions(UniversalContainer* container) : target(container) { DisposeWithContainer(this, container); }

bool ContainsXConditions::Decided(BaseComponent* object) { return target && object && target->Contains_X(object); }

}  // namespace Rindle::Component::Container::Universal
