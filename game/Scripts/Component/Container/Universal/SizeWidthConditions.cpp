/*
 * Leaves the comparison to the container's Compare_Width, so the measuring rule lives there alone.
 * A null object or a missing target is refused.
 */
#include "Scripts/Component/Container/Universal/SizeWidthConditions.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Component::Container::Universal {

SizeWidthConditions::SizeWidthConditions(UniversalContainer* container) : target(container) { DisposeWithContainer(this, container); }

bool SizeWidthConditions::Decided(BaseComponent* object) { return target && object && target->Compare_Width(object); }

}  // namespace Rindle::Component::Container::Universal
