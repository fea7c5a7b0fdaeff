#include "Scripts/Manager/GameManager.h"

#include "Scripts/Component/Character/Querier.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/AdsManager.h"
#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SaveManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"

// The ads module's hooks and the native alert bridge, when the build has them.
#if __has_include("AdmobExtension/AdsHooks.h")
#include "AdmobExtension/AdsHooks.h"
#define SCHOOLTOWN_HUB_ADS_HOOKS 1
#endif
#if __has_include("Alert/MyAlert.h")
#include "Alert/MyAlert.h"
#define SCHOOLTOWN_HUB_ALERT 1
#endif

namespace Rindle::Manager {

namespace {
constexpr size_t Slot(GameManager::CreationStep step) { return static_cast<size_t>(step) - 1; }

std::array<GameManager::Creator, GameManager::kStepCount> OwnCreators() {
  std::array<GameManager::Creator, GameManager::kStepCount> c{};
  c[Slot(GameManager::CreationStep::Save)] = [](GameManager& hub) { hub.SetSave(SaveManager::Instance()); };
  // SceneModel: the room models and the character roster (it also makes the loading manager
  // and the room-event manager); filled by the scene-model module.
  // Touch: filled by the touch module.
  c[Slot(GameManager::CreationStep::Sound)] = [](GameManager& hub) {
    hub.SetSound(SoundManager::Instance());
#ifdef SCHOOLTOWN_HUB_ADS_HOOKS
    // A full-screen ad mutes the game's sound while it shows.
    AdsHooks::MuteAllSounds = [] { SoundManager::Instance()->Mute(); };
    AdsHooks::FreeAllSounds = [] { SoundManager::Instance()->Free(); };
#endif
  };
  c[Slot(GameManager::CreationStep::Effect)] = [](GameManager& hub) { hub.SetEffect(EffectManager::Instance()); };
  // Event, Loading, Ads, AccessoryData, ComponentFactory, PlantStageFactory: filled by the
  // modules that bring them.
  // The pose table is read here, at start-up, so that no hand reads it in the middle of a drop.
  c[Slot(GameManager::CreationStep::Querier)] = [](GameManager& hub) { hub.SetQuerier(Other::Querier::Instance()); };
  return c;
}
}  // namespace

std::array<GameManager::Creator, GameManager::kStepCount>& GameManager::Creators() {
  static std::array<Creator, kStepCount> creators = OwnCreators();
  return creators;
}

void GameManager::SetCreator(CreationStep step, Creator creator) { Creators()[Slot(step)] = std::move(creator); }

const GameManager::Creator& GameManager::GetCreator(CreationStep step) { return Creators()[Slot(step)]; }

void GameManager::ResetCreators() { Creators() = OwnCreators(); }

void GameManager::Init() {
  Singleton<GameManager>::Init();
  if (auto config = Data::GameConfig::Load("Data/Config")) {
    m_config = *config;
  } else {
    NuboConsole::LogError("Data/Config 没有配置");
  }
#ifdef SCHOOLTOWN_HUB_ADS_HOOKS
  // The ads manager asks this while the hub is still being set up.
  AdsHooks::IsTest = [] { return GameManager::Instance()->IsTest(); };
#endif
  // Each slot is read when its turn comes, so a step may still fill a later one.
  for (size_t i = 0; i < kStepCount; ++i) {
    Creator create = Creators()[i];
    if (create) create(*this);
  }
}

SoundManager* GameManager::Sound() const { return m_sound.get(); }
void GameManager::SetSound(SoundManager* v) { m_sound = v; }
SaveManager* GameManager::Save() const { return m_save.get(); }
void GameManager::SetSave(SaveManager* v) { m_save = v; }
void GameManager::SetTouch(TouchManager* v) { m_touch = v; }
void GameManager::SetLoading(LoadingManager* v) { m_loading = v; }
void GameManager::SetAds(AdsManager* v) { m_ads = v; }

void GameManager::SetUIContrl(std::shared_ptr<Rindle::BaseScript> value) {
  if (_uiContrl) _uiContrl->Dispose();
  _uiContrl = std::move(value);
}

void GameManager::Alert(const std::vector<std::string>& texts, std::function<void(int)> answer) {
  if (!ShowAlert) {
#ifdef SCHOOLTOWN_HUB_ALERT
    MyAlert::Show(texts, std::move(answer));
#else
    NuboConsole::LogWarning("AlertView not supported on this platform");
#endif
    return;
  }
  ShowAlert(texts, std::move(answer));
}

void GameManager::ExitGame() {
  std::vector<std::string> texts = ToolsByTovik::MyTools::IsChinese()
                                       ? std::vector<std::string>{"退出", "是否推出游戏？", "否", "是"}
                                       : std::vector<std::string>{"Exit", "Exit the game?", "No", "Yes"};
  Alert(texts, [this](int index) { ExitGame(index); });
}

void GameManager::ExitGame(int index) {
  if (index == -2) engine::Platform::Quit();
}

void GameManager::SeekPraiseAlert() {
  std::vector<std::string> texts =
      ToolsByTovik::MyTools::IsChinese()
          ? std::vector<std::string>{"请给个好评吧",
                                     "有了大家的支持我们会更加努力的做出更多的精品游戏，动动小手给个好评吧，谢谢!",
                                     "稍后提醒", "给好评"}
          : std::vector<std::string>{
                "Rate this game",
                "Rate this game please! We appreciate your comments as they means a lot to us!",
                "Remind Me Later", "Rate it Now"};
  Alert(texts, [this](int index) { SeekPraise(index); });
}

void GameManager::SeekPraise(int index) {
  std::string url;
  if (index == -2) {
    url = "market://details?id=" + engine::Platform::identifier() + "&showAllReviews=true";
  } else if (index == 1) {
    url = "itms-apps://itunes.apple.com/app/id" + std::to_string(m_config.platformId) + "?action=write-review";
  }
  engine::Log::Error(url);
  engine::Platform::OpenURL(url);
}

void GameManager::RemindUpdate() {
  std::vector<std::string> texts =
      ToolsByTovik::MyTools::IsChinese()
          ? std::vector<std::string>{"新版本发布啦", "新功能，快去体验吧!", "稍后", "去更新"}
          : std::vector<std::string>{"New Version Available", "A new version is available.Please update now.",
                                     "Later", "Update"};
  Alert(texts, [this](int index) {
    if (index == 1)
      engine::Platform::OpenURL("itms-apps://itunes.apple.com/app/id" + std::to_string(m_config.platformId));
  });
}

}  // namespace Rindle::Manager
