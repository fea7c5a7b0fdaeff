#pragma once
// Wiring of the game into the engine: every game behaviour type by name (for scene and
// template files), the start-up hub's creation steps that later managers fill, and the
// run-time services (platform bridges, cross-promotion start-up). main calls both once,
// before Application::Run; tests that build a world call RegisterGameTypes only.
#include <string>

namespace engine {
class Registry;
class Transform;
}  // namespace engine

namespace Rindle {

void RegisterGameTypes(engine::Registry& registry);
// Creation steps of the hub and the run's start-up hooks. Reads the promotion server address
// from the environment variable SCHOOLTOWN_PROMO_SERVER (unset: no promotion requests).
void InstallGame();

// The --input player's lookup for names that are not scene paths (the engine tries the path
// first). In the shown room: an object whose record name or instanceId is `name`, then a
// character by the same keys. A character resting in the drawer answers with its drawer slot,
// which is where a child's finger goes. Objects not active in the hierarchy never answer, so a
// step waits for the object to be shown. Null when nothing matches or no room is shown.
engine::Transform* FindInputTarget(const std::string& name);

}  // namespace Rindle
