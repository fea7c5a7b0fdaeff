#pragma once
// Registers the behaviour types of the start-up hub, sound, effects and the glow highlight by
// name, so scene and template files can name them.
namespace engine {
class Registry;
}

namespace Rindle::Manager {

void RegisterHubTypes(engine::Registry& registry);

}  // namespace Rindle::Manager
