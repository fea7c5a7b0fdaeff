/*
 * Makes the three behaviour types known to the registry under a short name each, with the dotted
 * `Rindle.View` form passed along as an extra name.
 */
#include "Scripts/View/CamDrawerRegistration.h"

#include "Scripts/View/BGContrl.h"
#include "Scripts/View/CharacterRootAdapter.h"
#include "Scripts/View/MovingCam.h"
#include "engine/core/Registry.h"

namespace Rindle::View {

void RegisterCamDrawerTypes(engine::Registry& registry) {
  registry.Register<MovingCam>("MovingCam", {"Rindle.View.MovingCam"});
  registry.Register<BGContrl>("BGContrl", {"Rindle.View.BGContrl"});
  registry.Register<CharacterRootAdapter>("CharacterRootAdapter", {"Rindle.View.CharacterRootAdapter"});
}

}  // namespace Rindle::View
