/*
 * Start fetches the trial room's model once, then attaches one click handler to each of four
 * buttons found by path. The handlers run later, and the second uses the captured model pointer
 * instead of asking the manager again.
 */
#include "Scripts/TestingScripts/testSave.h"

#include <functional>
#include <string>

#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Model/SceneModel.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/UI.h"

namespace {
// A missing object and an object without a button end in the same warning, and the caller goes on
// to the next path.
void Wire(const char* path, std::function<void()> onClick) {
  engine::GameObject* go = engine::GameObject::Find(path);
  auto* button = go ? go->GetComponent<engine::UI::Button>() : nullptr;
  if (!button) {
    engine::Log::Warning(std::string(path) + ": no button");
    return;
  }
  button->onClick.AddListener(std::move(onClick));
}
}  // namespace

void testSave::Start() {
  using Rindle::Manager::SceneModelManager;
  SceneModelManager* manager = SceneModelManager::Active();
  engine::Log::Info("Rindle.Manager.SceneModelManager");
  Rindle::Model::SceneModel* room = manager->GetSceneModel(TrialRoom);
  Wire("Canvas/Button", [] { Rindle::LoadSceneTools::ToScene(NextScene); });
  // The seven rooms' models live as long as the manager; the trial room is normally absent.
  Wire("Canvas/Button (1)", [room] {
    if (room) {
      engine::Log::Info(std::to_string(room->allComponets.Count()));
    } else {
      engine::Log::Warning(std::string("no room model ") + TrialRoom);
    }
  });
  // An empty handler still makes Wire report a missing button.
  Wire("Canvas/Button (2)", [] {});
  Wire("Canvas/Button (3)", [] {});
}
