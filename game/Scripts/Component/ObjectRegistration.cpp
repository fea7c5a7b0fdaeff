/*
 * Fills an engine registry with fifteen object types: eight containers and seven simpler
 * components. Each entry ties a C++ class to two spellings of its name, the full dotted one and a
 * one-item list with the bare class name. The function keeps no state and works only on the
 * registry passed in.
 */
#include "Scripts/Component/ObjectRegistration.h"

#include "Scripts/Component/ButtonComponent.h"
#include "Scripts/Component/CloneComponent.h"
#include "Scripts/Component/CommonComponent.h"
#include "Scripts/Component/Container/CommonContainer.h"
#include "Scripts/Component/Container/DeskContainer.h"
#include "Scripts/Component/Container/EdgeContainer.h"
#include "Scripts/Component/Container/GroundContainer.h"
#include "Scripts/Component/Container/MatchedContainer.h"
#include "Scripts/Component/Container/PlateContainer.h"
#include "Scripts/Component/Container/PointContainer.h"
#include "Scripts/Component/Container/TrashContainer.h"
#include "Scripts/Component/FixedPositionComponent.h"
#include "Scripts/Component/GroupComponent.h"
#include "Scripts/Component/Leg.h"
#include "Scripts/Component/LightComponent.h"
#include "engine/core/Registry.h"

namespace Rindle::Component {

// The registry is borrowed for the length of the call. The using line covers the container
// classes, which sit one namespace deeper than the rest.
void RegisterObjectTypes(engine::Registry& registry) {
  using namespace Container;
  // The names are plain string literals, not derived from the class. Renaming a class or moving
  // its namespace leaves them as they are, and files that refer to a type by name depend on them
  // staying the same.
  registry.Register<GroundContainer>("Rindle.Component.Container.GroundContainer", {"GroundContainer"});
  registry.Register<EdgeContainer>("Rindle.Component.Container.EdgeContainer", {"EdgeContainer"});
  registry.Register<TrashContainer>("Rindle.Component.Container.TrashContainer", {"TrashContainer"});
  registry.Register<CommonContainer>("Rindle.Component.Container.CommonContainer", {"CommonContainer"});
  registry.Register<DeskContainer>("Rindle.Component.Container.DeskContainer", {"DeskContainer"});
  registry.Register<PlateContainer>("Rindle.Component.Container.PlateContainer", {"PlateContainer"});
  registry.Register<PointContainer>("Rindle.Component.Container.PointContainer", {"PointContainer"});
  registry.Register<MatchedContainer>("Rindle.Component.Container.MatchedContainer", {"MatchedContainer"});
  registry.Register<ButtonComponent>("Rindle.Component.ButtonComponent", {"ButtonComponent"});
  registry.Register<CommonComponent>("Rindle.Component.CommonComponent", {"CommonComponent"});
  registry.Register<GroupComponent>("Rindle.Component.GroupComponent", {"GroupComponent"});
  registry.Register<LightComponent>("Rindle.Component.LightComponent", {"LightComponent"});
  registry.Register<CloneComponent>("Rindle.Component.CloneComponent", {"CloneComponent"});
  registry.Register<FixedPositionComponent>("Rindle.Component.FixedPositionComponent", {"FixedPositionComponent"});
  registry.Register<Leg>("Rindle.Component.Leg", {"Leg"});
}

}  // namespace Rindle::Component
