/*
 * Ties a come-out effect to its container on construction, which spares derived classes that call,
 * and returns a null transform when the container is null.
 */
#include "Scripts/Component/Container/Universal/BaseOutEffect.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Component::Container::Universal {

BaseOutEffect::BaseOutEffect(UniversalContainer* container) : target(container) { DisposeWithContainer(this, container); }

engine::Transform* BaseOutEffect::transform() const { return target ? target->transform() : nullptr; }

}  // namespace Rindle::Component::Container::Universal
