/*
 * Runs one room from reading its records to saving and removing its objects. A timer fills
 * allJObjectDatas; SceneActive then requests each distinct template, and once all have been
 * answered CreateScene clones the objects and ResetPositon places them. SaveScene turns the live
 * objects back into records and has to run before DestroyScene, which clears the live table and
 * m_built. allJObjectDatas carries the room from one visit to the next, while m_entered, m_built
 * and m_visit keep late callbacks from acting on a room that has been left.
 */
#include "Scripts/Model/SceneModel.h"

#include <algorithm>
#include <cmath>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/Container/IContainer.h"
#include "Scripts/Component/LightComponent.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Model/Unit/NuboUnit.h"
#include "Scripts/Model/Unit/RoomUnits.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/UI.h"

namespace Rindle::Model {

using Component::BaseComponent;
using ToolsByTovik::MyTools;

namespace {

// Looked up at each call, so services installed later are picked up.
Seam::RoomServices& Services() { return Seam::RoomServices::Get(); }

std::string JsonString(const JObject& object, const char* key) { return RecordJson::ReadString(object, key); }

// A key that was never stored gives nullopt rather than an empty text, and CreatorJsonData then
// leaves the tables alone.
std::optional<std::string> StoredText(const std::string& key) {
  if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
  return engine::PlayerPrefs::GetString(key, "");
}

// Parses an array text; a text that is not an array is logged and reads as no elements.
std::vector<JObject> ParseArray(const std::string& text, const std::string& what) {
  std::vector<JObject> out;
  if (MyTools::IsNull(text)) return out;
  try {
    // The whole text is parsed before an element is taken, so a syntax error yields no records
    // rather than the first few.
    JObject parsed = JObject::parse(text);
    if (!parsed.is_array()) {
      engine::Log::Error(what + ": not an array of records");
      return out;
    }
    out.reserve(parsed.size());
    for (auto& e : parsed) out.push_back(std::move(e));
  } catch (const std::exception& e) {
    engine::Log::Error(what + ": " + e.what());
  }
  return out;
}

}  // namespace

SceneModel::SceneModel(std::string room) : name(std::move(room)), info(name) {
  // The static initialiser runs once, with the first model, and has to come before CreateByName,
  // which finds the unit by its name. For a room "Kitchen" that is "Rindle.Unit.Kitchen"; m_Unit
  // may stay null, so its users test it.
  static bool registered = (Unit::RegisterRoomUnits(), true);
  (void)registered;
  m_Unit = Unit::NuboUnit::CreateByName("Rindle.Unit." + name, this);
  NuboConsole::Log(std::string(m_Unit ? "Rindle.Unit." + name : "null") + name);
  // The callback holds only a weak reference, so once the model is gone lock() fails and `this` is
  // not touched.
  std::weak_ptr<bool> alive = m_alive;
  m_readTimer = ToolsByTovik::Timer::Timer::Creator(1.0f, nullptr).SetCallBack([this, alive] {
    if (alive.lock()) TimedRead();
  });
}

SceneModel::~SceneModel() {
  *m_alive = false;
  if (m_readTimer) m_readTimer.Kill();
}

void SceneModel::TimedRead() {
  // From here on RecordArrived may store the table. Earlier it would be empty, and storing it
  // would wipe the room's records.
  m_read = true;
  if (info.isInit) {
    CreatorJsonData(StoredText(InfoKey()), StoredText(HumanInfoKey()));
  } else {
    CreatorJsonData(info.defaultInfo, info.humanSceneInfo);
    // Stored with the header when the room is next left.
    info.isInit = true;
  }
}

void SceneModel::CreatorJsonData(const std::optional<std::string>& json, const std::optional<std::string>& humanjson) {
  // Without room records the character placements are not read either.
  if (!json) return;
  // Each record stands alone: a bad one is logged and skipped, the rest of the room still builds.
  for (auto& element : ParseArray(*json, InfoKey())) {
    if (!element.is_object()) {
      engine::Log::Error(name + ": record skipped, not an object: " + element.dump());
      continue;
    }
    // An empty object dumps as "{}", two characters, and is passed over without a log entry.
    if (element.dump().size() <= 2) continue;
    std::string id;
    try {
      id = JsonString(element, "instanceId");
    } catch (const std::exception& e) {
      engine::Log::Error(name + ": record skipped: " + e.what());
      continue;
    }
    if (MyTools::IsNull(id)) {
      engine::Log::Error(name + ": record skipped, no instanceId: " + element.dump());
      continue;
    }
    // The first record with an id wins and a later one is only logged. The message uses the
    // separate id because the element has been moved from.
    if (!allJObjectDatas.Add(id, std::move(element))) engine::Log::Error(name + ": duplicate instanceId " + id);
  }
  if (!humanjson) return;
  for (auto& element : ParseArray(*humanjson, HumanInfoKey())) {
    if (!element.is_object()) continue;
    std::string id;
    try {
      id = JsonString(element, "instanceId");
    } catch (const std::exception&) {
      continue;
    }
    if (MyTools::IsNull(id)) continue;
    // Here the last entry with an id wins, unlike the room records. Unusable entries are dropped
    // silently, and ResetPositon then sends such a character to the drawer.
    humanSceneDatas.Set(id, std::move(element));
  }
}

NuboAction<> SceneModel::LoadABAction() {
  // Adding and removing the sound listener both build the action here, so owner and name are the
  // same in both calls.
  return NuboAction<>(this, "SceneModel.LoadAB", [this] { LoadAB(); });
}

// ---- entering --------------------------------------------------------------------------------

void SceneModel::SceneActive() {
  // Callbacks remember the visit they were made in, so raising the number makes those of earlier
  // visits void.
  ++m_visit;
  m_entered = true;
  m_built = false;
  m_unbuilt.clear();
  // Provisional count of one report per record; CreateScene replaces it with the number of objects
  // that will really report.
  m_CreatorCount = static_cast<int>(allJObjectDatas.size());
  m_LoadedCount = 0;
  auto& services = Services();
  services.LogEvent(name, true);
  // Must come before LoadSceneSounds, or a batch that finishes at once would go uncounted.
  services.AddSoundCompleted(LoadABAction());
  services.SetABCount(m_CreatorCount);
  bool hasSoundTable = services.HasSoundTable(name);
  services.LoadSceneSounds(name);
  info.playCount += 1;
  // A room without a sound table counts its missing batch as arrived.
  if (!hasSoundTable) m_LoadedCount += 1;
  // Records may have changed while the room was not shown, as RecordArrived does by setting
  // needSave. They are stored before BuildAbNames, so paths derived there are not yet part of this
  // text.
  if (m_Unit && m_Unit->needSave) {
    JObject array = JObject::array();
    for (auto& [key, object] : allJObjectDatas) array.push_back(object);
    engine::PlayerPrefs::SetString(InfoKey(), RecordJson::Text(array));
  }
  BuildAbNames();
  RequestTemplates();
  if (m_Unit) {
    m_Unit->Init();
    if (auto* cam = m_Unit->MainCamera()) cam->transform()->SetLocalPosition(info.CamLoPos());
  }
  // Every template already in (or none needed): build now that the unit knows the scene.
  if (m_entered && !m_built) {
    // A room without records has no names to wait for, so allIn stays true and it is built right
    // here.
    bool allIn = true;
    for (auto& ab : abNames)
      if (!templates.ContainsKey(ab)) allIn = false;
    if (allIn) {
      NuboConsole::Log("生成了！！！！");
      CreateScene();
    }
  }
}

void SceneModel::BuildAbNames() {
  abNames.clear();
  for (auto& [key, object] : allJObjectDatas) {
    std::string abPath;
    try {
      // A record that throws here adds no template name. BuildRecord fails on it later, so it ends
      // up in m_unbuilt and is kept by SaveScene.
      abPath = JsonString(object, "abPath");
      if (MyTools::IsNull(abPath)) {
        std::string folder = JsonString(object, "abFolder");
        std::string objectName = JsonString(object, "name");
        abPath = DeriveAbPath(folder, objectName, name);
        // Written back because BuildRecord looks the template up by this value. Folder "Kitchen"
        // and name "Cup" give "Kitchen/Cup".
        object["abPath"] = abPath;
        engine::Log::Error(abPath + "name:" + objectName + "key:" + key);
      }
    } catch (const std::exception& e) {
      engine::Log::Error(name + ": record " + key + ": " + e.what());
      continue;
    }
    if (std::find(abNames.begin(), abNames.end(), abPath) == abNames.end()) abNames.push_back(abPath);
  }
}

void SceneModel::RequestTemplates() {
  const int visit = m_visit;
  std::weak_ptr<bool> alive = m_alive;
  for (size_t i = 0; i < abNames.size(); ++i) {
    const std::string& ab = abNames[i];
    if (templates.ContainsKey(ab)) {
      NuboConsole::Log(ab);
      continue;
    }
    // One request per distinct template; whichever answer completes the set builds the room.
    Services().LoadPrefab("Prefabs/" + ab + ".prefab", [this, alive, visit, ab](std::shared_ptr<engine::GameObject> prefab) {
      // Drops answers for a destroyed model, an earlier visit or a room that has been left.
      // Nothing is lost, since DestroyScene empties templates and the next visit asks again.
      if (!alive.lock() || visit != m_visit || !m_entered) return;
      // A null prefab is stored too. It counts as an answer, so one missing template cannot keep
      // the rest of the room from being built.
      templates.Set(ab, std::move(prefab));
      if (m_built) return;
      for (auto& name2 : abNames)
        if (!templates.ContainsKey(name2)) return;
      NuboConsole::Log("生成了！！！！");
      CreateScene();
    });
  }
}

// Clones the template of one record, lets the clone read its data and enters it in the live
// tables. Returns null when the record cannot be built, and the caller then adds it to m_unbuilt.
// The report listeners are attached last, so a clone destroyed on a failure path is never counted.
BaseComponent* SceneModel::BuildRecord(const std::string& key, JObject& object) {
  std::string abPath = JsonString(object, "abPath");
  auto* tpl = templates.TryGet(abPath);
  // No entry means the path was never requested or answered; an entry holding null, tested next,
  // means the template was not found.
  if (!tpl) {
    engine::Log::Error(abPath + "key:" + key);
    return nullptr;
  }
  if (!*tpl) {
    engine::Log::Error(abPath + JsonString(object, "instanceId"));
    return nullptr;
  }
  engine::GameObject* go = engine::Object::Instantiate(tpl->get());
  if (!go) return nullptr;
  BaseComponent* c = go->GetComponent<BaseComponent>();
  if (!c) {
    // It could never report its assets; leaving it would hold the loading panel.
    engine::Log::Error(abPath + ": template has no room-object behaviour, " + key + " skipped");
    engine::Object::DestroyImmediate(go);
    return nullptr;
  }
  // The clone gets its own copy, which GetData reads next. The room's table does not see changes
  // to it until SaveScene.
  c->jObject = object;
  try {
    c->GetData();
  } catch (const std::exception& e) {
    engine::Log::Error(name + ": record " + key + " skipped: " + e.what());
    engine::Object::DestroyImmediate(go);
    return nullptr;
  }
  // The first Ground object built becomes the unit's ground.
  if (m_Unit && !m_Unit->Ground && c->data->componetType == ComponentType::Ground) m_Unit->Ground = c;
  if (dynamic_cast<Component::Container::IContainer*>(c)) containers.emplace_back(c);
  allComponets.Set(c->data->instanceId, engine::Ref<BaseComponent>(c));
  allDatas.Set(c->data->instanceId, c->data);
  // Each object counts once: when its assets are in, or when it dies before that (an object
  // destroyed early would otherwise hold the loading panel).
  auto reported = std::make_shared<bool>(false);
  // DestroyScene raises m_visit before it disposes objects, so their destruction is not taken for
  // a load report.
  const int visit = m_visit;
  c->loadedCompleted.AddListener(NuboAction<>(this, "SceneModel.LoadAB", [this, reported] {
    *reported = true;
    LoadAB();
  }));
  c->onDestory.AddListener(NuboAction<>(this, "SceneModel.LostBeforeLoaded", [this, reported, visit] {
    if (*reported || visit != m_visit) return;
    *reported = true;
    LoadAB();
  }));
  return c;
}

void SceneModel::CreateScene() {
  NuboConsole::Log(std::to_string(allJObjectDatas.size()) + "Clone");
  int created = 0;
  for (auto& [key, object] : allJObjectDatas) {
    BaseComponent* c = nullptr;
    try {
      c = BuildRecord(key, object);
    } catch (const std::exception& e) {
      engine::Log::Error(name + ": record " + key + " skipped: " + e.what());
    }
    if (!c) {
      // SaveScene writes the records named here back unchanged; without this they would vanish
      // from the room at the next save.
      m_unbuilt.insert(key);
    } else if (c->gameObject()->activeInHierarchy()) {
      ++created;
    } else {
      // An inactive object starts only when shown, so the loading cannot wait for it.
      engine::Log::Warning(name + ": " + key + " is inactive and is not waited for");
    }
  }
  // Only objects that exist will report; count those, so a skipped record cannot hold the
  // loading panel.
  m_CreatorCount = created;
  m_built = true;
  // Placement comes before the light states, onShow and the room event, so their handlers find
  // objects already under their parents.
  ResetPositon();
  Component::LightComponent::ApplyStates(*this);
  if (onShow) onShow();
  Services().RaiseRoomEvent(name);
  // Repeats LoadAB's test, because the count has just dropped and there may be no further report.
  // With no objects and the sound batch already in, 0 < 1 ends the loading here.
  if (m_CreatorCount < m_LoadedCount) Services().LoadingFinish();
}

// Places the room's objects first and the roster's characters second, since characters may be
// parented to those objects. It runs after all clones exist, so a child may stand before its
// parent in the table.
void SceneModel::ResetPositon() {
  // Gives null for an empty id, an unknown id and an object that has been destroyed.
  auto live = [this](const std::string& id) -> BaseComponent* {
    if (MyTools::IsNull(id)) return nullptr;
    auto* ref = allComponets.TryGet(id);
    return ref ? ref->get() : nullptr;
  };
  for (auto& [key, ref] : allComponets) {
    BaseComponent* c = ref.get();
    if (!c) continue;
    BaseData& d = *c->data;
    if (d.componetType == ComponentType::Ground) {
      if (m_Unit && !m_Unit->Ground) m_Unit->Ground = c;
      if (m_Unit && m_Unit->Ground)
        m_Unit->Ground->SetLocalPosition({d.localPositionX, d.localPositionY, d.localPositionZ});
      continue;
    }
    BaseComponent* p = live(d.parentId);
    // The first parent is the fallback when the current one is gone. With neither, the object
    // stays where it was cloned and still gets its stored pose.
    if (!p) p = live(d.firstParentId);
    if (p) {
      c->transform()->SetParent(p->transform());
      c->SetParentComponent(p);
      p->children.emplace_back(c);
    } else {
      engine::Log::Error("场景内没有这个父物体！" + d.instanceId + d.parentId + d.firstParentId);
    }
    // These are local values, so they are set only after the parent is in place.
    c->SetLocalPosition({d.localPositionX, d.localPositionY, d.localPositionZ});
    c->SetEulerAngles(d.eulerAngles);
    c->SetScale(d.localScale);
    if (!MyTools::IsNull(d.containerId)) {
      BaseComponent* holder = live(d.containerId);
      auto* box = dynamic_cast<Component::Container::IContainer*>(holder);
      // The link is made on both sides or not at all: the object knows its holder and the holder
      // lists the object.
      if (holder && box) {
        c->SetContainer(holder);
        box->Items().Add(d.instanceId, engine::Ref<BaseComponent>(c));
      } else {
        engine::Log::Warning(d.containerId);
      }
    }
  }

  auto* manager = Manager::SceneModelManager::Active();
  for (auto& [id, ref] : manager->AllHuman) {
    BaseComponent* human = ref.get();
    if (!human) continue;
    BaseData& d = *human->data;
    if (JObject* place = humanSceneDatas.TryGet(id)) {
      // size() counts keys here, not characters. With one or two keys the character keeps the
      // placement already in its data.
      if (place->is_object() && place->size() > 2) {
        try {
          d.parentId = JsonString(*place, "parentId");
          d.containerId = JsonString(*place, "containerId");
          d.localPositionX = RecordJson::ReadFloat(*place, "localPositionX");
          d.localPositionY = RecordJson::ReadFloat(*place, "localPositionY");
          d.localPositionZ = RecordJson::ReadFloat(*place, "localPositionZ");
          d.onScroll = RecordJson::ReadBool(*place, "onScroll");
          // A missing scale reads as 1, because the usual default of 0 would shrink the character
          // to nothing.
          d.localScale = RecordJson::ReadFloat(*place, "localScale", 1.0f);
          d.humanState = static_cast<HumanState>(RecordJson::ReadInt(*place, "humanState"));
        } catch (const std::exception& e) {
          engine::Log::Error(id + ": placement unreadable, " + e.what());
          // Some fields may already be overwritten when a read throws. The drawer branch ignores
          // position and parent, so the half-read placement is not applied.
          d.onScroll = true;
        }
      }
    } else {
      // A character with no placement in this room waits in the drawer.
      d.onScroll = true;
    }
    if (d.onScroll) {
      if (m_Unit) Services().AddCharacter(*m_Unit, human);
      human->transform()->SetLocalPosition({0, 0, 0});
      continue;
    }
    // Without a parent id the character is left as it is: container, pose and posture are skipped
    // too.
    if (MyTools::IsNull(d.parentId)) continue;
    if (BaseComponent* p = live(d.parentId)) {
      human->transform()->SetParent(p->transform());
    } else {
      // A parent that cannot be found is only logged; the steps below still run under the
      // character's present parent.
      engine::Log::Error(d.parentId);
    }
    if (!MyTools::IsNull(d.containerId)) {
      if (BaseComponent* holder = live(d.containerId)) {
        // The container's Items are not changed here.
        if (dynamic_cast<Component::Container::IContainer*>(holder)) {
          human->SetContainer(holder);
        } else {
          human->SetContainer(nullptr);
        }
      }
    }
    human->SetLocalPosition({d.localPositionX, d.localPositionY, d.localPositionZ});
    human->SetScale(d.localScale);
    human->SetEulerAngles(d.eulerAngles);
    if (auto* ch = dynamic_cast<Component::Character::CharacterComponent*>(human)) ch->PlayHumanState(d.humanState);
  }
}

// Counts one load report, from an object or from the sound batch. The comparison is strict because
// the sounds add one to the objects: with 3 objects the panel closes at the fourth report. Reports
// that arrive after the room was left are ignored.
void SceneModel::LoadAB() {
  if (!m_entered) return;
  m_LoadedCount += 1;
  if (m_CreatorCount < m_LoadedCount) Services().LoadingFinish();
}

// ---- leaving ---------------------------------------------------------------------------------

void SceneModel::SaveScene() {
  if (!m_entered || !m_built) {
    // Nothing was built, so the live tables say nothing about the room: keep its records.
    engine::Log::Warning(name + ": left before it was built, records kept as they were");
    return;
  }
  abNames.clear();
  OrderedMap<JObject> before = std::move(allJObjectDatas);
  // A moved-from table is valid but its content is not specified, so it is emptied before it is
  // filled again.
  allJObjectDatas.Clear();
  for (auto& [key, ref] : allComponets) {
    if (BaseComponent* c = ref.get()) {
      // Refreshes each jObject; the next loop copies them, so this pass has to finish first.
      c->SaveData();
    } else {
      engine::Log::Error("SceneModel/SaveScene:445:" + key);
    }
  }
  JObject array = JObject::array();
  for (auto& [key, ref] : allComponets) {
    const JObject* object = nullptr;
    if (BaseComponent* c = ref.get()) {
      object = &c->jObject;
    } else {
      // An object destroyed during the visit keeps the record it had on entry and is built again
      // next time. One that had no record then is left out.
      object = before.TryGet(key);
    }
    if (!object) continue;
    array.push_back(*object);
    allJObjectDatas.Set(key, *object);
  }
  // Records that could not be built this visit stay as they were.
  for (auto& [key, object] : before) {
    // A record that was built but is no longer in allComponets is dropped for good; only unbuilt
    // ones are carried over.
    if (!m_unbuilt.count(key) || allJObjectDatas.ContainsKey(key)) continue;
    array.push_back(object);
    allJObjectDatas.Set(key, object);
  }
  JObject humans = JObject::array();
  // Covers the whole roster, drawer included, and refreshes humanSceneDatas so that the next visit
  // places characters from memory.
  for (auto& [id, ref] : Manager::SceneModelManager::Active()->AllHuman) {
    BaseComponent* human = ref.get();
    if (!human) continue;
    human->SaveData();
    humanSceneDatas.Set(human->data->instanceId, human->jObject);
    humans.push_back(human->jObject);
  }
  std::string humanText = RecordJson::Text(humans);
  engine::PlayerPrefs::SetString(HumanInfoKey(), humanText);
  // The same text goes under two keys; TimedRead reads the one from HumanInfoKey().
  engine::PlayerPrefs::SetString(HumanInfo, humanText);
  engine::PlayerPrefs::SetString(InfoKey(), RecordJson::Text(array));
}

void SceneModel::DestroyScene() {
  const bool built = m_built;
  auto& services = Services();
  if (built) {
    // The camera is read before OnDisable runs on the unit. An unbuilt room skips this, so its
    // stored header keeps its old isInit and camera position.
    engine::Camera* cam = m_Unit ? m_Unit->MainCamera() : nullptr;
    info.SaveInfo(cam ? cam->transform() : nullptr);
  } else {
    engine::Log::Warning(name + ": left before it was built, header not stored");
  }
  services.RemoveSoundCompleted(LoadABAction());
  m_entered = false;
  // Must precede the disposal below, whose onDestory listeners compare visit numbers.
  ++m_visit;
  if (m_Unit) m_Unit->OnDisable();
  for (auto& [key, ref] : allComponets) {
    BaseComponent* c = ref.get();
    // Only objects without a parent are disposed of here; parented ones and the Ground are passed
    // over.
    if (!c || c->transform()->parent() || c->data->componetType == ComponentType::Ground) continue;
    c->Dispose(true);
  }
  for (auto& [key, tpl] : templates) services.Release("Prefabs/" + key);
  containers.clear();
  // allJObjectDatas is deliberately not among the tables cleared, because the next SceneActive
  // builds from it without reading the store again.
  allComponets.Clear();
  templates.Clear();
  services.EndTimeEvent(name);
  m_built = false;
}

void SceneModel::ClearSceneData() {
  NuboConsole::Log(info.isInit);
  // Until the records have been initialised there is nothing to reset.
  if (!info.isInit) return;
  engine::PlayerPrefs::DeleteKey(InfoKey());
  engine::PlayerPrefs::DeleteKey(HumanInfoKey());
  // The tables must be empty before the defaults are read, because CreatorJsonData keeps an
  // existing record over a new one with the same id.
  allJObjectDatas.Clear();
  allComponets.Clear();
  allDatas.Clear();
  templates.Clear();
  humanSceneDatas.Clear();
  m_unbuilt.clear();
  info.DeleteInfo();
  CreatorJsonData(info.defaultInfo, info.humanSceneInfo);
  // Memory now holds the defaults, so the next SaveInfo stores true. Until then the stored header
  // says false, and a restart reads the defaults again.
  info.isInit = true;
}

void SceneModel::DataComeIn(std::shared_ptr<BaseData> data) {
  if (!data) return;
  allDatas.Add(data->instanceId, std::move(data));
}

void SceneModel::RecordArrived() {
  if (m_Unit) m_Unit->needSave = true;
  // Before the read the table is still empty, and in a built room SaveScene will write the live
  // objects. In all other cases the table is stored at once.
  if (!m_read || (m_entered && m_built)) return;
  JObject array = JObject::array();
  for (auto& [key, object] : allJObjectDatas) array.push_back(object);
  engine::PlayerPrefs::SetString(InfoKey(), RecordJson::Text(array));
}

void SceneModel::ChangeBrightness(float num) {
  info.brightness += num;
  engine::SpriteRenderer* light = m_Unit ? m_Unit->LightSr() : nullptr;
  if (!light) return;
  bool day = Manager::SceneModelManager::Active()->skyState;
  // The light's alpha is the missing brightness: going from 1.0 by -0.3 leaves 0.7 and fades to
  // 0.3 at night. By day it fades to 0, though the new brightness is still remembered.
  engine::DOFade(light, day ? 0.0f : 1.0f - info.brightness, 0.2f);
}

// One more than the records, to match the reports LoadAB waits for: 4 records need 5.
void SceneModel::StartLoadScene() { Services().SetABCount(static_cast<int>(allJObjectDatas.size()) + 1); }

// ---- conversions -----------------------------------------------------------------------------

namespace {
engine::Camera* RefCamera(const Unit::NuboUnit* unit) {
  // The main camera stands in only when there is no unit; a unit without a reference camera gives
  // null.
  return unit ? unit->ReferenceCamera() : engine::Camera::main();
}
}  // namespace

engine::Vector2 SceneModel::ScreenToWorld(engine::Vector2 p) const {
  engine::Camera* cam = RefCamera(m_Unit.get());
  // Without a camera the point comes back unconverted, as in WorldToScreen.
  if (!cam) return p;
  engine::Vector3 w = cam->ScreenToWorldPoint({p.x, p.y, 0});
  return {w.x, w.y};
}

engine::Vector2 SceneModel::WorldToScreen(engine::Vector2 p) const {
  engine::Camera* cam = RefCamera(m_Unit.get());
  if (!cam) return p;
  engine::Vector3 s = cam->WorldToScreenPoint({p.x, p.y, 0});
  return {s.x, s.y};
}

engine::Vector2 SceneModel::UIToScreen(const engine::RectTransform* rect) const {
  engine::Camera* cam = RefCamera(m_Unit.get());
  if (!cam || !rect) return {};
  engine::Vector3 s = cam->WorldToScreenPoint(static_cast<const engine::Transform*>(rect)->position());
  return {s.x, s.y};
}

// Goes through screen space. With a null rect UIToScreen gives (0, 0), so the result is the world
// point at the screen's origin.
engine::Vector2 SceneModel::UIToWorld(const engine::RectTransform* rect) const { return ScreenToWorld(UIToScreen(rect)); }

engine::Vector2 SceneModel::ScreenToUI(const engine::RectTransform* rect, engine::Vector2 screenPoint) const {
  engine::Vector2 local{};
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, RefCamera(m_Unit.get()), local);
  return local;
}

engine::Vector2 SceneModel::WorldToUI(const engine::RectTransform* rect, engine::Vector2 worldPoint) const {
  return ScreenToUI(rect, WorldToScreen(worldPoint));
}

}  // namespace Rindle::Model
