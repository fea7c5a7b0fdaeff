#include "Scripts/Manager/SceneFlowRegistration.h"

#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/TouchManager.h"
#include "engine/core/Registry.h"

namespace Rindle::Manager {

void RegisterSceneFlowTypes(engine::Registry& registry) {
  registry.Register<LoadingManager>("Rindle.Manager.LoadingManager", {"LoadingManager"});
  registry.Register<TouchManager>("Rindle.Manager.TouchManager", {"TouchManager"});
}

}  // namespace Rindle::Manager
