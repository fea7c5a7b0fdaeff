/*
 * Registers the lizard component under its full name with a short alias, so the registry knows
 * that type.
 */
#include "Scripts/Other/RoomPropsRegistration.h"

#include "Scripts/Component/ArtClassRoom/LizardComponent.h"
#include "engine/core/Registry.h"

namespace Rindle::Other {

void RegisterRoomPropTypes(engine::Registry& registry) {
  registry.Register<Component::LizardComponent>("Rindle.Component.LizardComponent", {"LizardComponent"});
}

}  // namespace Rindle::Other
