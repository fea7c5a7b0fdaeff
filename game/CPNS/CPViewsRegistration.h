#pragma once
// Registers the cross-promotion views, the settings menu, the parents' area and gate, and the
// store-review and privacy buttons by name, so scene and template files can name them.
namespace engine {
class Registry;
}

namespace CPNS {

void RegisterCPViewTypes(engine::Registry& registry);

}  // namespace CPNS
