/*
 * Joins two part conditions built for the same container. Height is tested first, and width only
 * if the height fits; a null object is already refused by the height part. Both parts are disposed
 * along with this one.
 */
#include "Scripts/Component/Container/Universal/SizeConditions.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Component::Container::Universal {

SizeConditions::SizeConditions(UniversalContainer* container)
    : target(container), hightConditions(std::make_shared<SizeHightConditions>(container)), widthConditions(std::make_shared<SizeWidthConditions>(container)) {
  DisposeWithContainer(this, container);
}

bool SizeConditions::Decided(BaseComponent* object) { return hightConditions->Decided(object) && widthConditions->Decided(object); }

void SizeConditions::OnDestroy() {
  hightConditions->Dispose();
  widthConditions->Dispose();
}

}  // namespace Rindle::Component::Container::Universal
