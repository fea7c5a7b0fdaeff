#pragma once
// What every built part of a universal container shares: it serves one container, and it is
// disposed (its OnDestroy runs once) when that container's destroy event fires.
#include "Scripts/Core/BaseScript.h"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine

namespace Rindle::Component::Container::Universal {

class UniversalContainer;

// Adds the part's Dispose to the container's destroy event.
void DisposeWithContainer(BaseScript* part, UniversalContainer* container);
engine::Collider2D* RangeCollider(UniversalContainer* container);

}  // namespace Rindle::Component::Container::Universal
