/*
 * Joins two part conditions built for the same container. The y test runs only when the x test
 * holds, and the parts do the null checks, so Decided needs none of its own.
 */
#include "Scripts/Component/Container/Universal/RangeConditions.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Component::Container::Universal {

RangeConditions::RangeConditions(UniversalContainer* container)
    : target(container), rangeX(std::make_shared<RangeXConditions>(container)), rangeY(std::make_shared<RangeYConditions>(container)) {
  DisposeWithContainer(this, container);
}

bool RangeConditions::Decided(BaseComponent* object) { return rangeX->Decided(object) && rangeY->Decided(object); }

void RangeConditions::OnDestroy() {
  rangeX->Dispose();
  rangeY->Dispose();
}

}  // namespace Rindle::Component::Container::Universal
