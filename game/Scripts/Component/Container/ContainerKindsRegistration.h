#pragma once
// The dispensing machines, seats and rides, the hanger and paint bucket, the soil and the
// universal container: their names for scene and template files, and the hub's plant-stage
// factory step.
namespace engine {
class Registry;
}

namespace Rindle::Component::Container {

void RegisterContainerKinds(engine::Registry& registry);
// Fills the hub's creation step of the plant-stage factory; before the hub is first touched.
void InstallContainerKinds();

}  // namespace Rindle::Component::Container
