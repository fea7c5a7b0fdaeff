#pragma once
// Registers the touch, view-stack and scene-transition behaviour types by name, so scene and
// template files can name them. main and the tests call it beside the other registrations.
namespace engine {
class Registry;
}

namespace Rindle::Manager {

void RegisterSceneFlowTypes(engine::Registry& registry);

// Fills the start-up hub's creation slots of the touch and loading managers, and binds the asset
// queue's scene hook to the loading manager's completion.
void InstallSceneFlowModules();

}  // namespace Rindle::Manager
