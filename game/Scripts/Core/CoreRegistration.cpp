/*
 * Registers two behaviour types with the engine, each under a short name together with its
 * namespace-qualified name.
 */
#include "Scripts/Core/CoreRegistration.h"

#include "Scripts/Tools/IEnumeratorCenter.h"
#include "Scripts/Tools/UI/MyButton_Game.h"
#include "engine/core/Registry.h"

namespace Rindle::Core {

void RegisterCoreFrameworkTypes(engine::Registry& registry) {
  registry.Register<ToolsByTovik::InnerCoroutine>("InnerCoroutine", {"ToolsByTovik.InnerCoroutine"});
  registry.Register<ToolsByTovik::MyCustomUI::MyButton_Game>("MyButton_Game", {"ToolsByTovik.MyCustomUI.MyButton_Game"});
}

}  // namespace Rindle::Core
