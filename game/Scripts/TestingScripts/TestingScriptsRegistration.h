#pragma once
// The developer trial behaviours by name, so that a trial scene can carry them.
namespace engine {
class Registry;
}

void RegisterTestingScripts(engine::Registry& registry);
