#pragma once
// Registers the cross-promotion manager and views, the settings menu, the parents' area and gate, and the
// store-review and privacy buttons by name, so scene and template files can name them.
namespace engine {
class Registry;
}

namespace CPNS {

void RegisterCPViewTypes(engine::Registry& registry);
// The run's hooks of the promotion views: the map's recommended tile opens its app (through
// the parents' gate) with the tile's RecItem2025.
void InstallCPViews();

}  // namespace CPNS
