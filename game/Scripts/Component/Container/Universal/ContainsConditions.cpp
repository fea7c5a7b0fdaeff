/*
 * Joins the x and y containment tests for one container; the y part is asked only when the x part
 * agrees, and destroying this condition disposes both parts.
 */
#include "Scripts/Component/Container/Universal/ContainsConditions.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Component::Container::Universal {

ContainsConditions::ContainsConditions(UniversalContainer* container)
    : target(container), xConditions(std::make_shared<ContainsXConditions>(container)), yConditions(std::make_shared<ContainsYConditions>(container)) {
  DisposeWithContainer(this, container);
}

bool ContainsConditions::Decided(BaseComponent* object) { return xConditions->Decided(object) && yConditions->Decided(object); }

void ContainsConditions::OnDestroy() {
  xConditions->Dispose();
  yConditions->Dispose();
}

}  // namespace Rindle::Component::Container::Universal
