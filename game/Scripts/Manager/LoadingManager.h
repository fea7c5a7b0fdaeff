#pragma once
// Runs every scene change asked for by name: covers the screen with the loading panel, loads the
// next scene in the background with its activation held, raises the transition events in a
// fixed order (onLoad; bar frames; onSave; next frame onDestroy; next frame activation), and when
// the entered scene reports its assets shows the banner, fits the main camera above it, hides
// the panel one frame later and gives touch input back. The engine's scene-changed notice
// raises onCompleted for every change, direct loads included.
//
// The manager's object carries the panel: a scene object of the start-up scene, or, when the
// first access made a bare object, the template "View/LoadingPanel" instantiated under it.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Core/MonoSingleton.h"
#include "Scripts/Manager/LoadEvent.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/routine/Coroutine.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Rindle::Manager {

class LoadingManager : public Core::MonoSingleton<LoadingManager> {
 public:
  enum class LoadState { None = 0, Loading = 1, Complete = 2, Error = 3 };

  std::shared_ptr<engine::SceneLoadOperation> async;
  int nowProcess = 0;
  engine::Ref<engine::UI::Image> image;
  engine::Ref<engine::Transform> panel;
  engine::Ref<engine::Transform> panel2;
  engine::Ref<engine::UI::Text> processText;
  int abCount = 1;
  int nowLoadedCount = 0;
  engine::Coroutine loadScene;
  engine::Coroutine iEUpdate;
  LoadEvent<std::string> onLoad;
  LoadEvent<std::string, std::string> onSave;
  LoadEvent<std::string, std::string> onDestroy;
  LoadEvent<std::string, std::string> onCompleted;
  LoadEvent<> hideViewEvent;
  std::string RemoveName;
  int curIndex = 0;
  bool canMiniGame = false;
  std::vector<int> MiniIndex;
  std::string StartMiniScene;

  static constexpr const char* PanelTemplate = "View/LoadingPanel";

  void Init() override;

  void LoadingScene(const std::string& sceneName, bool MiniGame);
  void LoadingFinish();
  void SetABCount(int count);
  void LoadingAB(int addCont);
  void NextRoom(const std::string& lastroomName);

  const std::string& TargetScene() const { return m_targetScene; }
  void SetTargetScene(std::string v) { m_targetScene = std::move(v); }
  LoadState CurLoadState() const { return m_curLoadState; }
  void SetCurLoadState(LoadState v) { m_curLoadState = v; }
  const std::string& NowScene() const { return m_nowScene; }
  void SetNowScene(std::string v) { m_nowScene = std::move(v); }
  const std::string& LastScene() const { return m_lastScene; }
  void SetLastScene(std::string v) { m_lastScene = std::move(v); }

  void VisitFields(engine::FieldVisitor& v) override;

  // Where the bar heads for at an engine progress: 100 once loading is done (0.9, activation
  // held), else the progress in whole percent.
  static int BarTarget(float progress) { return progress >= 0.9f ? 100 : static_cast<int>(progress * 100); }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Coroutine LoadScene(std::string sceneName);
  engine::Coroutine IEUpdate();
  engine::Coroutine IELoadingFinish();
  void OnActiveSceneChanged();
  void BindPanel();
  void GiveBackAfterFailure(const std::string& previousTarget);

  std::string m_targetScene = "Start";
  LoadState m_curLoadState = LoadState::None;
  std::string m_nowScene = "Logo";
  std::string m_lastScene;
  int m_sceneListener = 0;
  bool m_initialised = false;
};

}  // namespace Rindle::Manager

namespace Rindle {

class LoadSceneTools {
 public:
  static void ToScene(const std::string& sceneName);
};

}  // namespace Rindle
