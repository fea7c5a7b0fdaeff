#pragma once
// The item kinds a child dresses characters with, feeds them, plays with and makes copies of:
// outfits and accessories, food and cups, books, shape changers, instruments, masks, photos,
// the clock, the day-and-night switch, animals, and the clone factory.
namespace engine {
class Registry;
}

namespace Rindle::Component {

// Behaviour types by name, for scenes and templates.
void RegisterItemKindTypes(engine::Registry& registry);
// The hub's creation steps of the accessory tables and the clone factory.
void InstallItemKinds();

}  // namespace Rindle::Component
