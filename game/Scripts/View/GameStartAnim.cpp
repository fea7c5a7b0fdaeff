/*
 * Takes the game from launch to the title scene. Start chains the privacy and tracking steps as
 * callbacks and MainStep runs once both have answered. MainStep then links the logo animations
 * through their COMPLETE events, so each handler hides its own logo and starts the next, and the
 * last one loads "Start". ToStart is static and subscribed by id, which lets it answer the load
 * after this component is gone.
 */
#include "Scripts/View/GameStartAnim.h"

#include <memory>

#include "AdmobExtension/AdMobBannerAds.h"
#include "AdmobExtension/AdMobInterstitialAds.h"
#include "AdmobExtension/AdMobRewardedAds.h"
#include "NuboFramework/ATT.h"
#include "NuboPlugins/NuboUser/NuboUser.h"
#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Map/Map.h"
#include "Scripts/Map/MapNav.h"
#include "Scripts/View/GameStart.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

using Rindle::Map::MapNav;

namespace {
// The one subscription of ToStart; it outlives the start-up scene.
int& ToStartListener() {
  // Zero stands for "not subscribed": MainStep tests for it before unsubscribing and ToStart
  // writes it back.
  static int id = 0;
  return id;
}
}  // namespace

void GameStartAnim::VisitFields(engine::FieldVisitor& v) {
  v.Field("UAC_Lorrimqiu", UAC_Lorrimqiu);
  v.Field("UAC_qiu", UAC_qiu);
  v.Field("UAC_Lorrimtu", UAC_Lorrimtu);
  v.Field("UAC_Quilloro", UAC_Quilloro);
}

void GameStartAnim::Start() {
  Rindle::Map::InstallMapHub();
  // The callbacks may come late, so they hold a Ref that is tested before use rather than a bare
  // this.
  engine::Ref<GameStartAnim> me = this;
  Vessa::UC::NuboUser::ShowPrivacyAtFirst([me] {
    NuboFWK::ATT::OnReady([me] {
      if (me) me->MainStep();
    });
  });
}

void GameStartAnim::Hide(engine::ArmatureComponent* uac) {
  if (uac) uac->gameObject()->SetActive(false);
}

void GameStartAnim::ShowAndPlay(engine::ArmatureComponent* uac, const char* animation) {
  if (!uac) return;
  uac->gameObject()->SetActive(true);
  // The play count of 1 matters: the logo chain moves on at COMPLETE, which an endlessly looping
  // animation would not raise.
  uac->animation().Play(animation, 1);
}

void GameStartAnim::MainStep() {
  // 1. No on-screen debug console ships with this build.
  // 2. The logging facade stays silent for the rest of the run.
  NuboConsole::SetloggerEnable(false);
  // 3.
  if (!engine::Object::FindObjectOfType<engine::AudioListener>()) gameObject()->AddComponent<engine::AudioListener>();
  // 4.
  Hide(UAC_qiu.get());
  Hide(UAC_Lorrimtu.get());
  Hide(UAC_Quilloro.get());
  // 5. the logo chain
  engine::Ref<GameStartAnim> me = this;
  using engine::EventObject;
  // The handlers are attached before the first logo is played below, so no completion can be
  // missed. Each link is started by the one before it, so all three logo references must be set
  // for the chain to reach LoadScene.
  if (UAC_Lorrimqiu)
    UAC_Lorrimqiu->AddDBEventListener(EventObject::COMPLETE, [me](const std::string&, const EventObject&) {
      if (!me) return;
      Hide(me->UAC_Lorrimqiu.get());
      ShowAndPlay(me->UAC_Lorrimtu.get(), "hd");
    });
  if (UAC_Lorrimtu)
    UAC_Lorrimtu->AddDBEventListener(EventObject::COMPLETE, [me](const std::string&, const EventObject&) {
      if (!me) return;
      Hide(me->UAC_Lorrimtu.get());
      ShowAndPlay(me->UAC_Quilloro.get(), "hd");
    });
  if (UAC_Quilloro)
    UAC_Quilloro->AddDBEventListener(EventObject::COMPLETE, [me](const std::string&, const EventObject&) {
      if (!me) return;
      Hide(me->UAC_Quilloro.get());
      // Listeners run before the object is switched off and the next scene is asked for.
      me->animFinished.Invoke();
      me->gameObject()->SetActive(false);
      engine::SceneManager::LoadScene("Start");
    });
  if (UAC_qiu)
    UAC_qiu->AddDBEventListener(EventObject::COMPLETE, [me](const std::string&, const EventObject&) {
      if (me) Hide(me->UAC_qiu.get());
    });
  // 6.
  if (UAC_Lorrimqiu) {
    UAC_Lorrimqiu->gameObject()->SetActive(true);
    UAC_Lorrimqiu->animation().Play("hd_1", 1);
  }
  // 7.
  if (auto* source = GetComponent<engine::AudioSource>()) source->SetEnabled(true);
  // 8. the start-up hub creates every shared manager
  Rindle::Manager::GameManager::Instance();
  // 9.
  engine::Log::Info("-----初始化视频广告");
  // 10.
  AdMobRewardedAds::Instance()->InitRewardAds(1);
  AdMobInterstitialAds::Instance()->InitInterstitialAds(1);
  // 11.
  if (ToStartListener()) MapNav::OffCompleted(ToStartListener());
  // An earlier subscription has just been dropped, so running MainStep again still leaves a single
  // listener.
  ToStartListener() = MapNav::OnCompleted(&GameStartAnim::ToStart);
}

void GameStartAnim::ToStart(const std::string& left, const std::string& entered) {
  (void)left;
  // Completions of other scenes leave the subscription in place.
  if (entered != "Start") return;
  auto& slot = Rindle::Manager::DownLoadManager::Instance()->gameStart1;
  slot = std::make_shared<Rindle::View::GameStart>();
  AdMobBannerAds::Instance()->LoadBanner();
  // One title entry is enough: the id is released and zeroed, so a later MainStep does not try to
  // remove it again.
  MapNav::OffCompleted(ToStartListener());
  ToStartListener() = 0;
}

// Shows UAC_qiu, whatever the name suggests; the COMPLETE handler set in MainStep hides it again.
engine::Coroutine GameStartAnim::PlayLorrimtu() {
  co_await engine::WaitForSeconds{1.17f};
  ShowAndPlay(UAC_qiu.get(), "hd");
}

void RegisterGameStartAnim(engine::Registry& registry) {
  registry.Register<GameStartAnim>("GameStartAnim");
}
