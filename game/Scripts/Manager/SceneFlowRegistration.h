#pragma once
// Registers the touch, view-stack and scene-transition behaviour types by name, so scene and
// template files can name them. main and the tests call it beside the other registrations.
namespace engine {
class Registry;
}

namespace Rindle::Manager {

void RegisterSceneFlowTypes(engine::Registry& registry);

}  // namespace Rindle::Manager
