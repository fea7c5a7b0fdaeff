/*
 * Stores the container and registers the effect through DisposeWithContainer, so derived effects
 * need not do so; transform() is null without a container.
 */
#include "Scripts/Component/Container/Universal/BaseInEffect.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Component::Container::Universal {

BaseInEffect::BaseInEffect(UniversalContainer* container) : target(container) { DisposeWithContainer(this, container); }

engine::Transform* BaseInEffect::transform() const { return target ? target->transform() : nullptr; }

}  // namespace Rindle::Component::Container::Universal
