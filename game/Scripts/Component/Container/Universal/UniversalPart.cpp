/*
 * Ties a part to the life of its container and gives parts the container's collider, with a null
 * container accepted by both functions.
 */
#include "Scripts/Component/Container/Universal/UniversalPart.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"

namespace Rindle::Component::Container::Universal {

void DisposeWithContainer(BaseScript* part, UniversalContainer* container) {
  if (!part || !container) return;
  // The listener holds the raw part pointer, so the part must still exist when the event fires.
  container->onDestory.AddListener(NuboAction<>(part, "Dispose", [part] { part->Dispose(); }));
}

engine::Collider2D* RangeCollider(UniversalContainer* container) { return container ? container->collider2d() : nullptr; }

}  // namespace Rindle::Component::Container::Universal
