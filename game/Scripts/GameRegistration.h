#pragma once
// Wiring of the game into the engine: every game behaviour type by name (for scene and
// template files), the start-up hub's creation steps that later managers fill, and the
// run-time services (platform bridges, cross-promotion start-up). main calls both once,
// before Application::Run; tests that build a world call RegisterGameTypes only.
namespace engine {
class Registry;
}

namespace Rindle {

void RegisterGameTypes(engine::Registry& registry);
// Creation steps of the hub and the run's start-up hooks. Reads the promotion server address
// from the environment variable SCHOOLTOWN_PROMO_SERVER (unset: no promotion requests).
void InstallGame();

}  // namespace Rindle
