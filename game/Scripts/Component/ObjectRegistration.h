#pragma once
// Registers the containers and simple object kinds by name, for scene and template files.
namespace engine {
class Registry;
}

namespace Rindle::Component {

void RegisterObjectTypes(engine::Registry& registry);

}  // namespace Rindle::Component
