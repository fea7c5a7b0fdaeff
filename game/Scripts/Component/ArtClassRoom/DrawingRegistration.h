#pragma once
// The drawing family's object kinds: blackboards, the colouring board and the picture frames.
namespace engine {
class Registry;
}

namespace Rindle::Component {

void RegisterDrawingTypes(engine::Registry& registry);

}  // namespace Rindle::Component
