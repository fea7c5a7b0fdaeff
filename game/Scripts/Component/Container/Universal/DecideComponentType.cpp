/*
 * Accepts an object when its componetType is in the list that allTypes points to. That list lives
 * inside the container, so OnDestroy clears the pointer, after which Decided answers false for
 * every object.
 */
#include "Scripts/Component/Container/Universal/DecideComponentType.h"

#include <algorithm>

#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Component::Container::Universal {

DecideComponentType::DecideComponentType(UniversalContainer* container)
    : target(container), allTypes(container ? &container->allowTypes : nullptr) {
  DisposeWithContainer(this, container);
}

bool DecideComponentType::Decided(BaseComponent* object) {
  if (!object || !allTypes) return false;
  return std::find(allTypes->begin(), allTypes->end(), object->data->componetType) != allTypes->end();
}

void DecideComponentType::OnDestroy() {
  allTypes = nullptr;
  target = nullptr;
}

}  // namespace Rindle::Component::Container::Universal
