/*
 * Carries one scene change from request to uncovered screen, with m_curLoadState as the gate
 * between its stages. LoadingScene starts two coroutines: one holds the engine's load operation,
 * the other drives the bar, raises the events and then lets the scene activate. After that the
 * entered scene has to report its assets through SetABCount and LoadingAB. When enough have
 * arrived, LoadingFinish closes the transition and a last coroutine hides the panel. Touch,
 * switched off at the request, comes back only there or after a failed load.
 */
#include "Scripts/Manager/LoadingManager.h"

#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/SceneServices.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Manager/UIContrl.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

namespace Rindle::Manager {

using ToolsByTovik::IEnumeratorCenter;

void LoadingManager::VisitFields(engine::FieldVisitor& v) {
  MonoSingleton::VisitFields(v);
  v.Field("image", image);
  v.Field("panel", panel);
  v.Field("panel2", panel2);
  v.Field("processText", processText);
}

void LoadingManager::Init() {
  if (m_initialised) return;
  m_initialised = true;
  MonoSingleton::Init();
  BindPanel();
}

// A manager made on first access has no authored panel; it takes the shipped one.
void LoadingManager::BindPanel() {
  // A single authored reference is enough to leave all four fields as they are.
  if (panel || panel2 || image || processText) return;
  engine::Transform* root = transform();
  if (root->childCount() == 0) {
    auto tpl = engine::Resources::Load<engine::GameObject>(PanelTemplate);
    if (!tpl) return;
    engine::Object::Instantiate(tpl.get(), root);
  }
  // Tries each direct child by name, then searches inside it, because the parts of an instantiated
  // template sit below the template's own root.
  auto findChild = [root](const char* name) -> engine::Transform* {
    for (int i = 0; i < root->childCount(); ++i) {
      if (engine::Transform* hit = root->GetChild(i)->name() == name ? root->GetChild(i) : root->GetChild(i)->Find(name))
        return hit;
    }
    return nullptr;
  };
  panel = findChild("panel");
  panel2 = findChild("panel2");
  if (engine::Transform* t = findChild("image")) image = t->gameObject()->GetComponent<engine::UI::Image>();
  if (engine::Transform* t = findChild("processText")) processText = t->gameObject()->GetComponent<engine::UI::Text>();
}

void LoadingManager::Start() {
  Instance();
  // Hidden until a request activates the object again, which also runs OnEnable.
  gameObject()->SetActive(false);
  onLoad += NuboAction<std::string>(this, "LogLoad", [](std::string target) { NuboConsole::Log(target + "开始加载了!!!"); });
  onDestroy += NuboAction<std::string, std::string>(this, "LogDestroy", [](std::string from, std::string to) {
    NuboConsole::Log(from + "场景要离开了！！！,即将跳转到" + to + "场景！！！");
  });
  onCompleted += NuboAction<std::string, std::string>(this, "LogCompleted", [](std::string from, std::string to) {
    NuboConsole::Log("已经离开了" + from + "场景，现在处于" + to + "场景之中！！！");
  });
  if (m_sceneListener == 0)
    m_sceneListener = engine::SceneManager::AddActiveSceneChanged([this](engine::Scene, engine::Scene) { OnActiveSceneChanged(); });
}

void LoadingManager::OnDestroy() {
  if (m_sceneListener != 0) engine::SceneManager::RemoveActiveSceneChanged(m_sceneListener);
  m_sceneListener = 0;
}

void LoadingManager::OnEnable() {
  // Each activation draws anew which of the two panels shows: 37 is odd and shows panel2, 38 shows
  // panel.
  int draw = engine::Random::Range(11, 111);
  bool odd = draw % 2 == 1;
  if (panel2) panel2->gameObject()->SetActive(odd);
  if (panel) panel->gameObject()->SetActive(!odd);
}

void LoadingManager::LoadingScene(const std::string& sceneName, bool MiniGame) {
  (void)MiniGame;  // mini-games transition the same way
  // A request made while another is loading is dropped, not queued. The target name stays set
  // after arrival, so asking for the scene already entered does nothing either.
  if (m_curLoadState == LoadState::Loading || m_targetScene == sceneName) return;
  if (SceneServices::HasScene()(m_nowScene)) TouchManager::Instance()->SetDisable(true);
  m_curLoadState = LoadState::Loading;
  gameObject()->SetActive(true);
  engine::Log::Error("sceneName--->" + sceneName);
  std::string previousTarget = m_targetScene;
  m_targetScene = sceneName;
  onLoad.Invoke(sceneName);
  nowProcess = 0;
  abCount = 1;
  nowLoadedCount = 0;
  loadScene = LoadScene(sceneName);
  iEUpdate = IEUpdate();
  // LoadScene has to start first, since IEUpdate reads async at once and takes a null there as
  // failure. The state test below picks up that result.
  IEnumeratorCenter::StartCoroutineTask(loadScene);
  IEnumeratorCenter::StartCoroutineTask(iEUpdate);
  if (m_curLoadState == LoadState::Error) GiveBackAfterFailure(previousTarget);
}

// A scene that cannot be loaded must not leave the player behind a panel with touch off; the
// request is forgotten so it can be made again.
void LoadingManager::GiveBackAfterFailure(const std::string& previousTarget) {
  m_targetScene = previousTarget;
  gameObject()->SetActive(false);
  TouchManager::Instance()->SetDisable(false);
}

engine::Coroutine LoadingManager::LoadScene(std::string sceneName) {
  async = engine::SceneManager::LoadSceneAsync(sceneName);
  if (async) async->SetAllowSceneActivation(false);
  // The local copy keeps this coroutine waiting on its own operation even if a later request
  // replaces the member.
  auto op = async;
  co_await op;
}

engine::Coroutine LoadingManager::IEUpdate() {
  if (!async) {
    m_curLoadState = LoadState::Error;
    co_return;
  }
  // This transition's own handles: a request made after activation replaces the members.
  engine::Coroutine myLoad = loadScene;
  std::shared_ptr<engine::SceneLoadOperation> op = async;
  m_curLoadState = LoadState::Loading;
  while (nowProcess != 100) {
    co_await engine::NextFrame{};
    float progress = op->progress();
    int target = BarTarget(progress);
    // The bar gains at most one point a frame, so even a finished load takes 100 frames to fill
    // it. At progress 0.5 it climbs to 50 and waits there. onSave is raised once, on the step that
    // reaches 100 and ends the loop.
    if (nowProcess < target) ++nowProcess;
    if (image) image->SetFillAmount(static_cast<float>(nowProcess) / 100.0f);
    if (nowProcess == 100) {
      NuboConsole::Log("场景加载完毕！");
      onSave.Invoke(m_nowScene, m_targetScene);
    }
  }
  co_await engine::NextFrame{};
  NuboConsole::Log("保存完毕！");
  engine::Log::Error(std::to_string(onDestroy.Count()));
  onDestroy.Invoke(m_nowScene, m_targetScene);
  co_await engine::NextFrame{};
  NuboConsole::Log("销毁完毕！");
  // Must be set before activation, because LoadingFinish ignores asset reports in any other state.
  // From here on a new request is accepted too.
  m_curLoadState = LoadState::Complete;
  // The full collection has no counterpart here: assets are freed when nothing holds them.
  op->SetAllowSceneActivation(true);
  if (processText)
    processText->SetText("正在加载资源" + std::to_string(nowLoadedCount) + "/" + std::to_string(abCount));
  co_await engine::NextFrame{};
  // Stops the coroutine by the local handle, as loadScene may already belong to a newer request.
  IEnumeratorCenter::StopCoroutineTask(myLoad);
}

void LoadingManager::OnActiveSceneChanged() {
  m_lastScene = m_nowScene;
  // The new name comes from the stored target, not from the engine's notice, so m_targetScene has
  // to be right before the scene changes.
  m_nowScene = m_targetScene;
  onCompleted.Invoke(m_lastScene, m_nowScene);
}

void LoadingManager::LoadingFinish() {
  // Lets one call through per transition: the state goes back to None at the end, so late reports
  // fall out here.
  if (m_curLoadState != LoadState::Complete) return;
  if (!SceneServices::BannerIsShow()()) {
    engine::Log::Error("没有banner广告了");
    if (m_targetScene != "Start") SceneServices::ShowBanner()();
  }
  if (engine::Camera* cam = engine::Camera::main()) {
    float h = static_cast<float>(engine::Screen::height());
    float bh = SceneServices::BannerHeightInPixels()();
    // With a screen 2000 pixels high and a banner of 200, the camera gets 0.9 of the height.
    if (h > 0) cam->SetRect(engine::Rect(0, 0, 1, (h - bh) / h));
  }
  NuboConsole::Log(engine::SceneManager::GetActiveScene().name() + (gameObject()->activeSelf() ? "True" : "False"));
  IEnumeratorCenter::StartCoroutineTask(IELoadingFinish());
  m_curLoadState = LoadState::None;
}

engine::Coroutine LoadingManager::IELoadingFinish() {
  co_await engine::NextFrame{};
  // A scene asked for during that frame owns the panel and touch now: hiding here would uncover
  // its loading and give touch back half-way.
  if (m_curLoadState == LoadState::Loading) co_return;
  gameObject()->SetActive(false);
  // These callbacks serve one hiding only and are cleared after the raise, so a listener has to be
  // added again for the next transition.
  if (!hideViewEvent.IsEmpty()) hideViewEvent.Invoke();
  hideViewEvent.Clear();
  TouchManager::Instance()->SetDisable(false);
}

void LoadingManager::SetABCount(int count) {
  abCount = count;
  NuboConsole::Log(std::to_string(count) + "ABCount");
  // A scene that waits for nothing has all it needs; no arrival will ever end its loading.
  if (count <= 0 && nowLoadedCount >= count) LoadingFinish();
}

void LoadingManager::LoadingAB(int addCont) {
  nowLoadedCount += addCont;
  // With abCount at 3, the third LoadingAB(1) finishes the loading. LoadingScene resets the
  // counters to 0 of 1, so without a SetABCount call a single arrival is enough.
  if (nowLoadedCount >= abCount) LoadingFinish();
}

void LoadingManager::NextRoom(const std::string& lastroomName) {
  (void)lastroomName;
  if (UIContrl* ui = SceneServices::CurrentUIContrl()()) ui->Show(std::string("backRec"));
}

}  // namespace Rindle::Manager

namespace Rindle {

void LoadSceneTools::ToScene(const std::string& sceneName) {
  engine::Log::Error(std::to_string(11111111));
  Manager::LoadingManager::Instance()->LoadingScene(sceneName, false);
}

}  // namespace Rindle
