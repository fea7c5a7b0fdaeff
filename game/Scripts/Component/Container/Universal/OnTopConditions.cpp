/*
 * Leaves the comparison to the container's OnTop and keeps no result between calls. A null object
 * or a missing target counts as not accepted.
 */
#include "Scripts/Component/Container/Universal/OnTopConditions.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Component::Container::Universal {

OnTopConditions::OnTopConditions(UniversalContainer* container) : target(container) { DisposeWithContainer(this, container); }

bool OnTopConditions::Decided(BaseComponent* object) { return target && object && target->OnTop(object); }

}  // namespace Rindle::Component::Container::Universal
