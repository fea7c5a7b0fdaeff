/*
 * Leaves the comparison to the container's Compare_Hight, so the measuring rule lives there alone.
 * A null object or a missing target is refused.
 */
#include "Scripts/Component/Container/Universal/SizeHightConditions.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Component::Container::Universal {

SizeHightConditions::SizeHightConditions(UniversalContainer* container) : target(container) { DisposeWithContainer(this, container); }

bool SizeHightConditions::Decided(BaseComponent* object) { return target && object && target->Compare_Hight(object); }

}  // namespace Rindle::Component::Container::Universal
