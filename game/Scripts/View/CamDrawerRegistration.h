#pragma once
namespace engine {
class Registry;
}

namespace Rindle::View {
// The room camera, the background groups and the character drawer by name, for scene files:
// "MovingCam", "BGContrl", "CharacterRootAdapter".
void RegisterCamDrawerTypes(engine::Registry& registry);
}  // namespace Rindle::View
