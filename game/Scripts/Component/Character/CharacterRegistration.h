#pragma once
namespace engine {
class Registry;
}

namespace Rindle::Component::Character {
// Character behaviours by name, for templates: "CommonCharacter", "Hand", "Head".
void RegisterCharacterTypes(engine::Registry& registry);
}  // namespace Rindle::Component::Character
