/*
 * Puts process-wide state back to its defaults in a fixed sequence. The public function first
 * stops the sources of late work, then tears down objects and managers, and only then calls two
 * file-local helpers, one for the game's slots and one for the engine's. The helpers write to
 * statics that live objects and managers may still read, so they depend on that teardown having
 * finished. A slot added to the game or the engine needs a line in the matching helper, or its
 * value carries over into the next test.
 */
#include "Scripts/GameProcess.h"

#include "AdmobExtension/AdMobInterstitialAds.h"
#include "AdmobExtension/Ads.h"
#include "AdmobExtension/AdsHooks.h"
#include "AdmobExtension/AdmobExtension.h"
#include "Alert/MyAlert.h"
#include "CPNS/CPNSData.h"
#include "CPNS/CPServices.h"
#include "CPNS/RecommendApp.h"
#include "NuboFramework/AnalyticsTool.h"
#include "NuboFramework/NuboUtils.h"
#include "NuboFramework/PlatformServices.h"
#include "NuboPlugins/NuboUser/NuboUser.h"
#include "PromoIconManager/DownloadManager.h"
#include "PromoIconManager/LocalFileManager.h"
#include "PromoIconManager/PromoIconManager.h"
#include "PromoIconManager/PromoServer.h"
#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/Character/CharacterSeam.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Core/Localization.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Core/Singleton.h"
#include "Scripts/Manager/EventManager.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/SceneServices.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Map/LineArea.h"
#include "Scripts/Map/MapNav.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/InputScript.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderDevice.h"
#include "engine/routine/Coroutine.h"
#include "engine/time/Time.h"
#include "engine/tween/DOTween.h"
#include "sdk/Sdk.h"

namespace Rindle {

namespace {

// Everything the game's own modules keep for the whole run, back to its default.
void ResetGameSlots() {
  using namespace Rindle::Manager;
  // An empty function here means that no room is shown; FindInputTarget tests for that before it
  // calls it.
  Component::BaseComponent::CurrentSceneModel = nullptr;
  // InstallGame fills this seam and the next with shared service objects, and null takes them out
  // again.
  Component::ObjectServices::Install(nullptr);
  Component::Character::Seam::CharacterServices::Install(nullptr);
  Seam::RoomServices::ResetQueue();
  Seam::RoomServices::Install(nullptr);
  TouchManager::SetTouchSource(nullptr);
  SceneServices::Reset();
  GameManager::ResetCreators();
  GameManager::ShowAlert = nullptr;
  // The accessor gives access to the slot itself, so assigning through the call clears the stored
  // hook.
  EventManager::ShowAd() = nullptr;
  DownLoadManager::BindLoading = nullptr;
  DownLoadManager::BuildMap = nullptr;
  Map::MapNav::Reset();
  Map::LineArea::Verticals.clear();
  Map::LineArea::Horizontals.clear();
  Map::LineArea::AllAreas.clear();
  Core::GlobalEventSystem::Clear();
  NuboConsole::SetloggerEnable(true);
  ToolsByTovik::Timer::Timer::ClearPool();
  ToolsByTovik::MyTools::ResetIsChinese();
  ToolsByTovik::MyTools::SetPointerOverUIQuery(nullptr);
  LocalizationItem::myLanguage.reset();
  LocalizationItem::iszh.reset();
  // The pointer is freed before it is nulled. Deleting null does nothing, so a run that never
  // created the config passes, and the nulling keeps a second reset from freeing it twice.
  delete LocalizationConfig::instance;
  LocalizationConfig::instance = nullptr;

  // Platform services and cross-promotion.
  MyAlert::CallBack = nullptr;
  AdsHooks::Reset();
  AdMobInterstitialAds::ResetMobileAdsStart();
  // AdsManager::Init copies the hooks' test flag into this mode, so the hooks and the copy both
  // have to go back.
  Ads::SetTestMode(false);
  NuboAdExt::AdmobExtension::Instance().ResetForTests();
  NuboFWK::Utils::NuboUtils::SetClient(nullptr);
  NuboFWK::PlatformServices::ResetForTests();
  Vessa::UC::NuboUser::ResetForTests();
  AnalyticsTool::Reset();
  CPNS::CPServices::Reset();
  CPNS::CPNSData::Reset();
  RecommendApp::moreAppSpr.reset();
  DorvoFMK::PromoIconManager::Reset();
  DorvoFMK::LocalFileManager::Reset();
  DorvoFMK::DownloadManager::Reset();
  DorvoFMK::PromoServer::SetAddress("");
}

// The engine's process-wide settings that game code and tests change.
void ResetEngineSlots() {
  // Must come before the physics hook is installed further down; the other way round, this would
  // remove that hook as well.
  engine::FrameLoop::ClearHooks();
  // A fresh process steps 2D physics from its first body on; the world outlives the reset.
  engine::Physics2D::SetGravity({0.0f, -9.81f});
  engine::Physics2D::SetAutoSimulation(true);
  engine::Physics2D::InstallFrameHook();
  // Forgets what RegisterGameTypes added, so that function has to run again before types can be
  // found by name.
  engine::Registry::Default().Clear();
  engine::InputSystem::Reset();
  engine::InputScriptPlayer::SetObjectResolver(nullptr);
  engine::DOTween::Clear();
  engine::CoroutineScheduler::Reset();
  engine::Time::Reset();
  // The fixed seed gives every reset the same starting point, so random sequences repeat from one
  // test to the next.
  engine::Random::InitState(0);
  engine::Log::ClearSinks();
  engine::Log::SetEnabled(true);
  // With this platform AdsManager::ConfigPath answers "Data/AndroidAds" until a test sets another
  // one.
  engine::Platform::SetPlatform(engine::RuntimePlatform::Android);
  engine::Platform::ClearSystemLanguage();
  engine::Platform::SetOpenURLHandler(nullptr);
  engine::Platform::SetQuitHandler(nullptr);
  engine::Application::SetPlaying(false);
  // The root and the cache go back together, so that assets cached under a test's own root don't
  // outlast it.
  engine::Resources::SetAssetsRoot(SCHOOLTOWN_ASSETS_DIR);
  engine::Resources::ClearCache();
  engine::Graphics::SetDevice(nullptr);
  // A closed store opens empty in memory at its next use.
  engine::PlayerPrefs::Close();
}

}  // namespace

void ResetGameProcess() {
  // Transfers still running would deliver into what is about to be freed.
  engine::Http::Shutdown();
  // Emptied after the transfers have ended, so that none of them can add work behind the clearing.
  engine::MainThreadQueue::Clear();
  // Objects first: their destroy hooks may still reach the managers.
  engine::Application::ResetWorld();
  // The slots are still filled at this point, so a manager's destructor can call the services and
  // hooks it used while running.
  Core::SingletonRegistry::ReleaseAll();
  // A manager's destructor may have queued work or marked objects.
  engine::Application::ResetWorld();
  engine::MainThreadQueue::Clear();
  ResetGameSlots();
  ResetEngineSlots();
  // Once AdsManager is gone, a late SDK start-up answer finds no pool, because its callback holds
  // the pool only weakly.
  sdk::ResetAll();
}

}  // namespace Rindle
