/*
 * Enters four component classes in the engine's registry under fixed names. The three art-room
 * classes go in under their namespaced name plus the bare class name, PainterTest under a single
 * one; the includes supply the complete types the template needs.
 */
#include "Scripts/Component/ArtClassRoom/DrawingRegistration.h"

#include "Scripts/Component/ArtClassRoom/BlackboardComponent.h"
#include "Scripts/Component/ArtClassRoom/DrawingBoardComponent.h"
#include "Scripts/Component/ArtClassRoom/PictureFrameComponent.h"
#include "Scripts/TestingScripts/PainterTest.h"
#include "engine/core/Registry.h"

namespace Rindle::Component {

void RegisterDrawingTypes(engine::Registry& registry) {
  registry.Register<BlackboardComponent>("Rindle.Component.BlackboardComponent", {"BlackboardComponent"});
  registry.Register<DrawingBoardComponent>("Rindle.Component.DrawingBoardComponent", {"DrawingBoardComponent"});
  registry.Register<PictureFrameComponent>("Rindle.Component.PictureFrameComponent", {"PictureFrameComponent"});
  registry.Register<PainterTest>("PainterTest");
}

}  // namespace Rindle::Component
