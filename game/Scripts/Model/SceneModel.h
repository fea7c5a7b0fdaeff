#pragma once
// One room's model for the whole run. It keeps the room's object records (JSON objects keyed by
// instanceId) and each character's placement in the room between visits, reads them one second
// after start-up (stored records once the room has been left once, else the shipped defaults),
// builds the room from them when it is entered and writes them back when it is left.
//
// Stored keys: "DefaultInfo/" + room + "Scene" (header, SceneInfo), room + "info" (object
// records), "human" + room + "info" and "humaninfo" (character records). Texts are the JSON
// library's indented rendering.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Scripts/Core/NuboAction.h"
#include "Scripts/Core/NuboTrackable.h"
#include "Scripts/Model/BaseData.h"
#include "Scripts/Model/OrderedMap.h"
#include "Scripts/Model/SceneInfo.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace Rindle::Component {
class BaseComponent;
}
namespace Rindle::Unit {
class NuboUnit;
}

namespace Rindle::Model {

class SceneModel : public NuboTrackable {
 public:
  explicit SceneModel(std::string name);
  ~SceneModel() override;
  SceneModel(const SceneModel&) = delete;
  SceneModel& operator=(const SceneModel&) = delete;

  std::string name;
  OrderedMap<JObject> allJObjectDatas;
  OrderedMap<engine::Ref<Component::BaseComponent>> allComponets;
  OrderedMap<std::shared_ptr<BaseData>> allDatas;
  // Null entries are templates that were asked for and did not exist.
  OrderedMap<std::shared_ptr<engine::GameObject>> templates;
  std::vector<engine::Ref<Component::BaseComponent>> containers;
  std::vector<std::string> abNames;
  OrderedMap<JObject> humanSceneDatas;
  SceneInfo info;
  std::function<void()> onShow;
  int m_CreatorCount = 0;
  int m_LoadedCount = 0;

  Unit::NuboUnit* Unit() const { return m_Unit.get(); }
  std::shared_ptr<Unit::NuboUnit> UnitShared() const { return m_Unit; }

  // Room entered: count, sounds, templates, unit.
  void SceneActive();
  // Every template is in: instantiate, place, raise the room's set-up.
  void CreateScene();
  void ResetPositon();
  // One arrival (an object's assets, the sound batch).
  void LoadAB();
  // Room left (onSave): records and placements to the store.
  void SaveScene();
  // Room left (onDestroy): header, unit off, live objects disposed.
  void DestroyScene();
  void ClearSceneData();
  // Fills the JSON tables from an object-record array text and a character-record array text.
  void CreatorJsonData(const std::optional<std::string>& json, const std::optional<std::string>& humanjson);
  void DataComeIn(std::shared_ptr<BaseData> data);
  // A record sent here from another room: the room is marked to be saved, and unless it is
  // the room being shown (which saves when it is left) its table is written at once, so the
  // record survives the game ending before the next visit.
  void RecordArrived();
  void ChangeBrightness(float num);
  void StartLoadScene();

  engine::Vector2 ScreenToWorld(engine::Vector2 screenPoint) const;
  engine::Vector2 WorldToScreen(engine::Vector2 worldPoint) const;
  engine::Vector2 UIToScreen(const engine::RectTransform* rect) const;
  engine::Vector2 UIToWorld(const engine::RectTransform* rect) const;
  engine::Vector2 ScreenToUI(const engine::RectTransform* rect, engine::Vector2 screenPoint) const;
  engine::Vector2 WorldToUI(const engine::RectTransform* rect, engine::Vector2 worldPoint) const;

  // The one-second timed read has run.
  bool HasReadRecords() const { return m_read; }
  // The room is entered and CreateScene has built it.
  bool IsBuilt() const { return m_built; }
  // Keys whose records could not be built this visit; their records are kept when saving.
  const std::set<std::string>& UnbuiltKeys() const { return m_unbuilt; }

  // The stored keys.
  std::string InfoKey() const { return name + "info"; }
  std::string HumanInfoKey() const { return "human" + name + "info"; }
  static constexpr const char* HumanInfo = "humaninfo";

 private:
  void TimedRead();
  void BuildAbNames();
  void RequestTemplates();
  // The live object made from the record, or null (logged) when none could be made.
  Component::BaseComponent* BuildRecord(const std::string& key, JObject& object);
  NuboAction<> LoadABAction();

  std::shared_ptr<Unit::NuboUnit> m_Unit;
  ToolsByTovik::Timer::Timer m_readTimer;
  bool m_read = false;
  bool m_entered = false;
  bool m_built = false;
  // Bumped at every entering and leaving; answers of an earlier visit are ignored.
  int m_visit = 0;
  std::set<std::string> m_unbuilt;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Rindle::Model
