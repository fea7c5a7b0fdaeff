/*
 * Connects the touch, loading, scroll and progress-bar types to the type registry, the start-up
 * hub and the asset queue. The managers are fetched inside the lambdas, so each Instance() call
 * happens when its lambda runs, not while it is being passed on.
 */
#include "Scripts/Manager/SceneFlowRegistration.h"

#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/View/NuboScrollRect.h"
#include "Scripts/View/UIProgressBar.h"
#include "engine/core/Registry.h"

namespace Rindle::Manager {

void RegisterSceneFlowTypes(engine::Registry& registry) {
  registry.Register<LoadingManager>("Rindle.Manager.LoadingManager", {"LoadingManager"});
  registry.Register<TouchManager>("Rindle.Manager.TouchManager", {"TouchManager"});
  registry.Register<View::UIProgressBar>("Rindle.View.UIProgressBar", {"UIProgressBar"});
  registry.Register<View::NuboScrollRect>("Rindle.View.NuboScrollRect", {"NuboScrollRect"});
}

void InstallSceneFlowModules() {
  GameManager::SetCreator(GameManager::CreationStep::Touch,
                          [](GameManager& hub) { hub.SetTouch(TouchManager::Instance()); });
  GameManager::SetCreator(GameManager::CreationStep::Loading,
                          [](GameManager& hub) { hub.SetLoading(LoadingManager::Instance()); });
  DownLoadManager::BindLoading = [](DownLoadManager& loader) {
    // Added with += so that other handlers on the event stay. The handler is built on the loader's
    // address, so the loader has to stay alive while subscribed.
    LoadingManager::Instance()->onCompleted += NuboAction<std::string, std::string>(&loader, &DownLoadManager::ToScene);
  };
}

}  // namespace Rindle::Manager
