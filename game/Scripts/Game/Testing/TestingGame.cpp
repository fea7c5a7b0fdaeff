/*
 * Fills the classroom by loading the pupil and teacher templates and instantiating each under this
 * object as it arrives. The arrivals feed the loading count, and a missing teacher ends loading
 * early and leaves only a working way back. OnDestroy gives back the pupil templates.
 */
#include "Scripts/Game/Testing/TestingGame.h"

#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Game/MiniGameFrame.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/UI.h"

namespace Rindle::Game {

void TestingGame::Start() {
  MiniGameFrame::FitMainCamera();
  MiniGameFrame::ExpectAssets(AssetCount);
  auto* loader = Manager::DownLoadManager::Instance();
  engine::Ref<TestingGame> self(this);
  for (const std::string& name : studentsNames) {
    loader->LoadAsync<engine::GameObject>(std::string(Folder) + name, [self](std::shared_ptr<engine::GameObject> tpl) {
      // Counted even for a missing template, so one absent pupil does not keep the loading panel
      // up.
      MiniGameFrame::AssetArrived(1);
      NuboConsole::Log((tpl ? tpl->name() : std::string("null")) + "ab");
      if (self && tpl) engine::Object::Instantiate(tpl.get(), self->transform());
    });
  }
  loader->LoadAsync<engine::GameObject>(std::string(Folder) + TeacherName, [self](std::shared_ptr<engine::GameObject> tpl) {
    if (!self) return;
    engine::GameObject* go = tpl ? engine::Object::Instantiate(tpl.get(), self->transform()) : nullptr;
    if (go) self->teacher = go->GetComponent<Teacher>();
    if (self->teacher) {
      MiniGameFrame::AssetArrived(1);
      return;
    }
    engine::Log::Error("TestingGame: the teacher is missing; the test cannot run");
    MiniGameFrame::FinishLoading();
    // The teacher's Awake normally connects this button; without a teacher it is connected here so
    // the player can still leave.
    if (engine::GameObject* back = engine::GameObject::Find("Canvas/Button"))
      if (auto* button = back->GetComponent<engine::UI::Button>())
        button->onClick.AddListener([] { MiniGameFrame::Back(MiniGameFrame::DoorOf("testing")); });
  });
}

void TestingGame::OnDestroy() {
  auto* loader = Manager::DownLoadManager::Instance();
  // The path must be built as in Start, so that each release names the template that was loaded.
  for (const std::string& name : studentsNames) loader->SubRefrenceCount(std::string(Folder) + name);
}

}  // namespace Rindle::Game
