/*
 * Runs the title scene from its constructor, which finds the scene objects, subscribes to events
 * and starts the "kai1" animation and the music. From there control moves through callbacks: the
 * play button's scale tween ends in Entrance, a tap calls OnPlay, the end of "kai3" reaches
 * OnBusComplete, and the end of the drive tween requests "Map". Destroys and OnCompleted each
 * answer a single navigation notice and then unsubscribe. Callbacks that use the controller first
 * check m_alive, which the destructor resets.
 */
#include "Scripts/View/GameStart.h"

#include "AdmobExtension/AdMobBannerAds.h"
#include "CPNS/CPManager.h"
#include "CPNS/CPNSData.h"
#include "CPNS/LoadingCpManager.h"
#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/FirbaseManager.h"
#include "Scripts/Map/Map.h"
#include "Scripts/Map/MapNav.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "Scripts/Tools/Expand/OtherExpand.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::View {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using Rindle::Map::MapNav;

namespace {
// Gives null for a missing object; the code using these transforms tests for that, so the rest of
// the title still runs.
Transform* FindTf(const char* path) {
  GameObject* go = GameObject::Find(path);
  return go ? go->transform() : nullptr;
}
// Add and Remove must pass the same owner and name to address the same handler, hence one shared
// constant.
const char* const kLogEventMethod = "GameStart.OnLogEvent";
}  // namespace

GameStart::GameStart() {
  // 1.
  CARLENGTH = 6;
  // 2. cross-promotion, with its clicks reaching analytics
  if (auto* cp = ::CPNS::CPManager::Instance()) cp->DoInit();
  // Weak on purpose: a shared copy held by a callback would keep the flag alive, and the expired()
  // checks would never succeed.
  std::weak_ptr<bool> alive = m_alive;
  ::CPNS::CPNSData::OnLogEvent.Add(this, kLogEventMethod, [this, alive](const std::string& name) {
    if (!alive.expired()) OnLogEvent(name);
  });
  if (auto* lcp = Vessa::CPNS::LoadingCpManager::Instance()) lcp->DoInit();
  // 3.
  engine::Camera* cam = engine::Camera::main();
  ::OtherExpand::FitCamera(cam);
  // 4.
  if (GameObject* canvasObject = GameObject::Find("Canvas")) {
    if (auto* canvas = canvasObject->GetComponent<engine::Canvas>()) MapNav::ViewStack(canvas, "Start");
  }
  // 5.
  if (Transform* t = FindTf("kai_che")) m_SchoolBus = t->GetComponent<engine::ArmatureComponent>();
  if (Transform* t = FindTf("Kai_2/title")) m_TitleSr = t->GetComponent<engine::SpriteRenderer>();
  m_CanvasTf = FindTf("Canvas");
  m_Target = FindTf("target");
  if (m_CanvasTf) {
    if (Transform* play = m_CanvasTf->Find("play")) m_PlayBtn = play->GetComponent<engine::UI::Button>();
  }
  cat = FindTf("Armature");
  monkey = FindTf("k_hou1");
  // 6.
  std::string title = std::string("Atlas/Start/kai_") + (ToolsByTovik::MyTools::IsChinese() ? "8" : "7");
  auto sprite = Rindle::Manager::DownLoadManager::Instance()->Load<engine::Sprite>(title);
  if (m_TitleSr) m_TitleSr->SetSprite(sprite);
  // 7.
  if (cat) cat->gameObject()->SetActive(false);
  if (monkey) monkey->gameObject()->SetActive(false);
  // 8.
  ToolsByTovik::Timer::Timer::Creator(0.01f, nullptr).SetCallBack([this, alive] {
    if (!alive.expired()) PlacePlayButton();
  });
  // 9. and 10.
  if (m_PlayBtn) {
    Transform* btn = m_PlayBtn->transform();
    btn->SetLocalScale(Vector3(0, 0, 0));
    // Entrance waits for this tween because its own pulse drives the same scale.
    engine::DOScale(btn, 1.0f, 0.6f).OnComplete([this, alive] {
      if (!alive.expired()) Entrance();
    });
    // Ends at 1.0 s (0.4 delay plus 0.6), so it is still turning when the scaling finishes at 0.6
    // s and Entrance begins.
    engine::DORotate(btn, Vector3(0, 0, 0), 0.6f).SetEase(engine::Ease::InOutBack).SetDelay(0.4f);
    // 11.
    m_PlayBtn->onClick.AddListener([this, alive] {
      if (!alive.expired()) OnPlay();
    });
  }
  // 12.
  m_destroyListener = MapNav::OnDestroy([this, alive](const std::string& l, const std::string& e) {
    if (!alive.expired()) Destroys(l, e);
  });
  m_completedListener = MapNav::OnCompleted([this, alive](const std::string& l, const std::string& e) {
    if (!alive.expired()) OnCompleted(l, e);
  });
  // 13. after the camera was widened, so the bus leaves narrow screens completely
  m_busTargetX = (cam ? cam->ViewportToWorldPoint(Vector3(1, 0, 0)).x : 0.0f) + CARLENGTH;
  // 14.
  if (m_SchoolBus) {
    m_busListener = m_SchoolBus->AddDBEventListener(
        engine::EventObject::COMPLETE, [this, alive](const std::string&, const engine::EventObject& e) {
          if (!alive.expired()) OnBusComplete(e.animationState.name);
        });
  }
  // 15.
  Play("kai1", 1);
  // 16.
  MapNav::Bgm(BGM);
}

GameStart::~GameStart() {
  Dispose();
  // Nothing may reach a controller that has gone, also after it was disposed.
  ::CPNS::CPNSData::OnLogEvent.Remove(this, kLogEventMethod);
  MapNav::OffDestroy(m_destroyListener);
  MapNav::OffCompleted(m_completedListener);
  if (m_SchoolBus) m_SchoolBus->RemoveDBEventListener(engine::EventObject::COMPLETE, m_busListener);
  // Timer and tween callbacks are not unsubscribed here; resetting the flag is what makes late
  // ones do nothing.
  m_alive.reset();
}

void GameStart::Play(const std::string& aniName, int playTimes) {
  if (m_SchoolBus) m_SchoolBus->animation().Play(aniName, playTimes);
}

// Lays the button over the world object `target` by converting its position to screen pixels and
// then to a point local to the canvas. That point is measured from the canvas pivot, so it works
// as an anchored position when the button's anchors sit there. If a reference is missing or the
// conversion fails, the button stays where it was.
void GameStart::PlacePlayButton() {
  if (!m_PlayBtn || !m_Target || !m_CanvasTf) return;
  engine::Camera* cam = engine::Camera::main();
  auto* canvasRect = dynamic_cast<engine::RectTransform*>(m_CanvasTf.get());
  auto* btnRect = dynamic_cast<engine::RectTransform*>(m_PlayBtn->transform());
  if (!canvasRect || !btnRect) return;
  engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(cam, m_Target->position());
  engine::Vector2 local;
  if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(canvasRect, screen, cam, local))
    btnRect->SetAnchoredPosition(local);
}

void GameStart::Entrance() {
  // Endless pulse between 1.0 and 0.8, taking 0.4 s each way, so 0.8 s for a full cycle.
  if (m_PlayBtn) engine::DOScale(m_PlayBtn->transform(), 0.8f, 0.4f).SetLoops(-1, engine::LoopType::Yoyo);
  if (cat) {
    cat->gameObject()->SetActive(true);
    engine::DOLocalMoveY(cat.get(), -2.44f, 0.4f);
  }
  if (monkey) {
    // The callback holds its own reference instead of `this`, so it needs no m_alive check.
    // Activating in OnStart keeps the monkey hidden through the 0.3 s delay.
    engine::Ref<Transform> m = monkey;
    engine::DOLocalMoveY(monkey.get(), -0.87f, 0.4f).SetDelay(0.3f).OnStart([m] {
      if (m) m->gameObject()->SetActive(true);
    });
  }
}

void GameStart::OnPlay() {
  // Nothing in this class clears m_IsPlaying, so later taps neither restart "kai3" nor log the
  // event again.
  if (m_IsPlaying) return;
  Play("kai3", 1);
  m_IsPlaying = true;
  Rindle::Manager::FirbaseManager::Instance()->LogEvent("开始位置");
}

void GameStart::OnLogEvent(const std::string& evtName) { Rindle::Manager::FirbaseManager::Instance()->LogEvent(evtName); }

void GameStart::OnBusComplete(const std::string& animationName) {
  // Other animations, such as the opening "kai1", also report completion here and must not start
  // the drive.
  if (animationName != "kai3") return;
  Play("kai4", -1);
  if (!m_SchoolBus) return;
  std::weak_ptr<bool> alive = m_alive;
  // The target is the right screen edge plus CARLENGTH: with the edge at x = 9 the bus drives to 9
  // + 6 = 15. The scene is requested only when the drive ends.
  engine::DOMoveX(m_SchoolBus->transform(), m_busTargetX, 1.0f).OnComplete([alive] {
    if (alive.expired()) return;
    engine::Log::Error("校车注册动画回调");
    MapNav::Load("Map", false);
    MapNav::PauseBgm();
  });
}

void GameStart::Destroys(const std::string& left, const std::string& entered) {
  (void)entered;
  // Unsubscribes before looking at the scene names, so the first notice uses up the listener even
  // if it concerns another scene.
  MapNav::OffDestroy(m_destroyListener);
  m_destroyListener = 0;
  if (left == "Start") Dispose();
}

void GameStart::OnCompleted(const std::string& left, const std::string& entered) {
  MapNav::OffCompleted(m_completedListener);
  m_completedListener = 0;
  // The listener is already gone by now, so entering a scene other than "Map" first means this
  // controller never builds the map.
  if (entered != "Map") return;
  GameObject* mapObject = GameObject::Find("map");
  // Without a "map" object the Map is still created, but around a null transform.
  Rindle::Manager::DownLoadManager::Instance()->map =
      std::make_shared<Rindle::Map::Map>(mapObject ? mapObject->transform() : nullptr);
  AdMobBannerAds::Instance()->ShowBanner();
  if (MapNav::IsRoom(left)) {
    Rindle::Manager::FirbaseManager::Instance()->EndTimeEvent(MapNav::CN(left));
    engine::Log::Info("------返回场景!!!");
  }
}

// The destructor removes the same handler too, so forwarding stops at whichever of the two runs
// first.
void GameStart::OnDestroy() { ::CPNS::CPNSData::OnLogEvent.Remove(this, kLogEventMethod); }

}  // namespace Rindle::View
