#pragma once
// Registers the mini-game behaviours by name (with their namespaced spellings) and the methods
// their scenes' Back buttons call.
namespace engine {
class Registry;
}

namespace Rindle::Game {
void RegisterMiniGameTypes(engine::Registry& registry);
}  // namespace Rindle::Game
