#pragma once
// Registers the framework's behaviour types by name, so scene and template files can name them.
// main and the tests call it with the other modules' registration functions.
namespace engine {
class Registry;
}

namespace Rindle::Core {

void RegisterCoreFrameworkTypes(engine::Registry& registry);

}  // namespace Rindle::Core
