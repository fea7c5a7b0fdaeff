/*
 * Passes the object to the container's Ray and returns its answer. The null checks come first, so
 * Ray never receives a null object.
 */
#include "Scripts/Component/Container/Universal/RayConditions.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Component::Container::Universal {

RayConditions::RayConditions(UniversalContainer* container) : target(container) { DisposeWithContainer(this, container); }

bool RayConditions::Decided(BaseComponent* object) { return target && object && target->Ray(object); }

}  // namespace Rindle::Component::Container::Universal
