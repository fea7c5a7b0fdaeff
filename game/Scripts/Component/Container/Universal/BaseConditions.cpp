/*
 * Keeps the container pointer and gives a null transform without one; the constructor registers no
 * disposal, so a derived class calls DisposeWithContainer itself.
 */
#include "Scripts/Component/Container/Universal/BaseConditions.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Component::Container::Universal {

BaseConditions::BaseConditions(UniversalContainer* container) : target(container) {}

engine::Transform* BaseConditions::transform() const { return target ? target->transform() : nullptr; }

}  // namespace Rindle::Component::Container::Universal
