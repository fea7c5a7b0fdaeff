/*
 * The container does the measuring. Its dis is read at each call, so a changed value counts from
 * the next test; null objects are refused.
 */
#include "Scripts/Component/Container/Universal/OnBottomConditions.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Component::Container::Universal {

OnBottomConditions::OnBottomConditions(UniversalContainer* container) : target(container) { DisposeWithContainer(this, container); }

bool OnBottomConditions::Decided(BaseComponent* object) { return target && object && target->OnBottom(object, target->dis); }

}  // namespace Rindle::Component::Container::Universal
