#pragma once
// The object kinds of the room props (the art room's chameleon).
namespace engine {
class Registry;
}

namespace Rindle::Other {

void RegisterRoomPropTypes(engine::Registry& registry);

}  // namespace Rindle::Other
