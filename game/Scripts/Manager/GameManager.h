#pragma once
// The start-up hub. Its first access loads the configuration record "Data/Config" and creates
// the shared managers in a fixed order, keeping a reference to each:
//
//   1 Save  2 SceneModel  3 Touch  4 Sound  5 Effect  6 Event  7 Loading  8 Ads
//   9 AccessoryData  10 ComponentFactory  11 PlantStageFactory  12 Querier
//
// Each step is a creation function in a fixed slot. The hub fills the slots of the managers it
// knows (save store, sound, effects); the modules that bring the other managers fill theirs
// with SetCreator before the hub is first touched (from their registration function), e.g.
//   GameManager::SetCreator(GameManager::CreationStep::Ads,
//                           [](GameManager& hub) { hub.SetAds(AdsManager::Instance()); });
// An empty slot is skipped. The order of the queued asset requests follows from the order of
// the slots (character templates, then sound clips, then the effect, clone and plant-stage
// templates), since the asset queue completes requests in request order.
//
// The hub is published before its Init runs, so a manager created in a step that reads
// GameManager::Instance() (the ads manager reads IsTest) gets this hub.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Core/BaseScript.h"
#include "Scripts/Core/Singleton.h"
#include "Scripts/Data/GameConfig.h"
#include "Scripts/Manager/SaveManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "engine/core/Ref.h"

class RecommendApp;

namespace Rindle::Core {
class ComponentFactory;
class PlantStageFactory;
}  // namespace Rindle::Core
namespace Rindle::Other {
class Querier;
}

namespace Rindle::Manager {

class SceneModelManager;
class TouchManager;
class SoundManager;
class EffectManager;
class EventManager;
class LoadingManager;
class AdsManager;
class AccessoryDataManager;
class SaveManager;

class GameManager : public Core::Singleton<GameManager> {
 public:
  enum class CreationStep {
    Save = 1,
    SceneModel,
    Touch,
    Sound,
    Effect,
    Event,
    Loading,
    Ads,
    AccessoryData,
    ComponentFactory,
    PlantStageFactory,
    Querier,
  };
  using Creator = std::function<void(GameManager&)>;
  static constexpr int kStepCount = 12;

  GameManager() = default;

  // Fills (or, with an empty function, clears) a creation slot.
  static void SetCreator(CreationStep step, Creator creator);
  static const Creator& GetCreator(CreationStep step);
  // Back to the hub's own slots only.
  static void ResetCreators();

  void Init() override;

  SceneModelManager* SceneModel() const { return m_sceneModel; }
  void SetSceneModel(SceneModelManager* v) { m_sceneModel = v; }
  // The scene-object managers are held by handle: none once their object is gone.
  TouchManager* Touch() const { return m_touch.get(); }
  void SetTouch(TouchManager* v);
  SoundManager* Sound() const;
  void SetSound(SoundManager* v);
  EffectManager* Effect() const { return m_effect; }
  void SetEffect(EffectManager* v) { m_effect = v; }
  EventManager* Event() const { return m_event; }
  void SetEvent(EventManager* v) { m_event = v; }
  LoadingManager* Loading() const { return m_loading.get(); }
  void SetLoading(LoadingManager* v);
  AdsManager* Ads() const { return m_ads.get(); }
  void SetAds(AdsManager* v);
  Core::ComponentFactory* ComponentFactory() const { return m_componentFactory; }
  void SetComponentFactory(Core::ComponentFactory* v) { m_componentFactory = v; }
  AccessoryDataManager* AccessoryData() const { return m_accessoryData; }
  void SetAccessoryData(AccessoryDataManager* v) { m_accessoryData = v; }
  Core::PlantStageFactory* PlantStageFactory() const { return m_plantStageFactory; }
  void SetPlantStageFactory(Core::PlantStageFactory* v) { m_plantStageFactory = v; }
  SaveManager* Save() const;
  void SetSave(SaveManager* v);
  Other::Querier* Querier() const { return m_querier; }
  void SetQuerier(Other::Querier* v) { m_querier = v; }

  // The current scene's view stack. Setting it disposes the one held so far.
  const std::shared_ptr<Rindle::BaseScript>& UIContrl() const { return _uiContrl; }
  void SetUIContrl(std::shared_ptr<Rindle::BaseScript> value);

  Data::GameConfig& Config() { return m_config; }
  void SetConfig(Data::GameConfig config) { m_config = std::move(config); }

  bool IsTest() const { return false; }

  // Recommended apps; made empty and never filled by the game's flow.
  std::vector<std::shared_ptr<RecommendApp>> apps;

  // The native exit dialog (the back key), and its answer: -2 quits.
  void ExitGame();
  void ExitGame(int index);
  void SeekPraiseAlert();
  void SeekPraise(int index);
  void RemindUpdate();

  // The alert bridge: shows the texts (title, message, buttons) and sends the tapped button's
  // answer to the handler, possibly on another thread. Set by the module that brings the
  // native alert plugin; without it no dialog shows and no answer comes.
  using AlertShower = std::function<void(const std::vector<std::string>& texts, std::function<void(int)> answer)>;
  static inline AlertShower ShowAlert;

 private:
  void Alert(const std::vector<std::string>& texts, std::function<void(int)> answer);
  static std::array<Creator, kStepCount>& Creators();

  SceneModelManager* m_sceneModel = nullptr;
  engine::Ref<TouchManager> m_touch;
  engine::Ref<SoundManager> m_sound;
  EffectManager* m_effect = nullptr;
  EventManager* m_event = nullptr;
  engine::Ref<LoadingManager> m_loading;
  engine::Ref<AdsManager> m_ads;
  Core::ComponentFactory* m_componentFactory = nullptr;
  AccessoryDataManager* m_accessoryData = nullptr;
  Core::PlantStageFactory* m_plantStageFactory = nullptr;
  engine::Ref<SaveManager> m_save;
  Other::Querier* m_querier = nullptr;
  std::shared_ptr<Rindle::BaseScript> _uiContrl;
  Data::GameConfig m_config;
};

}  // namespace Rindle::Manager
