/*
 * Holds the room models and the characters that all rooms share, and takes them through entering,
 * saving and leaving. Init publishes the manager and creates the rooms; ReadJson then turns the
 * roster text into records and requests one template per record. m_AllHumanDatas keeps the records
 * in roster order, while AllHuman maps ids to the live objects. SceneActive first restores lost
 * characters, then shows them and enters the room; SaveScene hides them again. Template answers
 * may come late, so the callbacks check m_alive, and those of the roster also m_rosterBuild.
 */
#include "Scripts/Manager/SceneModelManager.h"

#include <algorithm>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/Character/IEat.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/EventManager.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Model/GameRoomServices.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Model/Unit/NuboUnit.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"

namespace Rindle::Manager {

using Component::BaseComponent;
using Model::JObject;
using Model::SceneModel;
using ToolsByTovik::MyTools;

namespace {
// Returned by reference so that Init and the destructor can assign it. It is null before the first
// Init and after the published manager is destroyed.
SceneModelManager*& Current() {
  static SceneModelManager* current = nullptr;
  return current;
}
Seam::RoomServices& Services() { return Seam::RoomServices::Get(); }
}  // namespace

SceneModelManager::SceneModelManager() { skyState = true; }

SceneModelManager::~SceneModelManager() {
  *m_alive = false;
  // Only the manager published last clears the hooks, so destroying an older instance leaves a
  // newer one in place.
  if (Current() == this) {
    Current() = nullptr;
    BaseComponent::CurrentSceneModel = nullptr;
  }
}

// Falls back to the singleton when no Init has run yet or the published manager is gone.
SceneModelManager* SceneModelManager::Active() {
  if (Current()) return Current();
  return Instance();
}

void SceneModelManager::Init() {
  // Published before the rooms and the roster are built, so code run by those steps finds this
  // manager through Active().
  Current() = this;
  BaseComponent::CurrentSceneModel = [] { return Active()->ActiveSceneModel(); };
  for (const char* room : ALLSCENENAME) {
    // A repeated Init keeps the room models that exist, with the state they hold.
    if (!allScenes.ContainsKey(room)) allScenes.Set(room, std::make_unique<SceneModel>(room));
  }
  ReadJson();
  Services().BindTransitions(*this);
  firstPlayingGame = engine::PlayerPrefs::GetInt("fpg", 0);
}

bool SceneModelManager::HasScene(const std::string& name) const { return allScenes.ContainsKey(name); }

SceneModel* SceneModelManager::GetSceneModel(const std::string& name) {
  NuboConsole::Log(std::to_string(allScenes.size()) + "allScene.Count");
  if (auto* m = allScenes.TryGet(name)) return m->get();
  engine::Log::Error("没有" + name + "这个场景");
  return nullptr;
}

SceneModel* SceneModelManager::GetSceneModelByInstanceID(const std::string& id) {
  // Searches the rooms' stored records, not live objects. An id held by two rooms gives the one
  // earlier in ALLSCENENAME.
  for (const char* room : ALLSCENENAME) {
    auto* m = allScenes.TryGet(room);
    if (m && (*m)->allJObjectDatas.ContainsKey(id)) return m->get();
  }
  return nullptr;
}

// ---- roster ----------------------------------------------------------------------------------

std::string SceneModelManager::RosterText() {
  // The presence of the key decides, not its content: a stored empty text is returned as it is and
  // gives an empty roster.
  if (engine::PlayerPrefs::HasKey(Model::SceneModel::HumanInfo))
    return engine::PlayerPrefs::GetString(Model::SceneModel::HumanInfo, "");
  auto asset = engine::Resources::Load<engine::TextAsset>("TextAsset/DefaultInfo/humanInfo");
  return asset ? asset->text() : std::string();
}

// Appends to m_AllHumanDatas, so a rebuild has to empty that list first, as CleanGameData does.
void SceneModelManager::ReadJson() {
  JObject roster = JObject::array();
  try {
    std::string text = RosterText();
    if (!MyTools::IsNull(text)) roster = JObject::parse(text);
    // Sends valid JSON of the wrong kind to the same handler as a parse error, which goes on with
    // an empty array.
    if (!roster.is_array()) throw std::invalid_argument("the roster is not an array");
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("严重错误：尝试创建失败！") + e.what());
    roster = JObject::array();
  }
  std::vector<JObject> elements;
  for (auto& element : roster) {
    if (!element.is_object()) {
      engine::Log::Error("roster element skipped: " + element.dump());
      continue;
    }
    auto data = std::make_shared<Model::BaseData>();
    try {
      data->instanceId = Model::RecordJson::ReadString(element, "instanceId");
      data->name = Model::RecordJson::ReadString(element, "name");
      data->abFolder = Model::RecordJson::ReadString(element, "abFolder");
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("roster element skipped: ") + e.what());
      continue;
    }
    // Both lists grow together, and only for elements whose fields could be read. From an empty
    // start, index i therefore means the same record in both, which RequestCharacter relies on.
    m_AllHumanDatas.push_back(std::move(data));
    elements.push_back(element);
  }
  // Raised before the new requests go out, so they carry the new number and answers still due for
  // an earlier roster can be told apart.
  ++m_rosterBuild;
  // The flag is otherwise cleared by the last character's answer. With no elements no answer
  // comes, and CleanGameData would refuse every later reset.
  if (elements.empty()) ResetWorldData = false;
  // A separate pass, because RequestCharacter takes its count from the finished list. Requested
  // inside the loop above, the first record would see index 0 and count 1 and pass for the last.
  for (size_t i = 0; i < elements.size(); ++i) RequestCharacter(i, elements[i]);

  if (auto clothes = engine::Resources::Load<engine::TextAsset>("TextAsset/DefaultInfo/ClothesInfo")) {
    // One try covers the whole table: an exception ends the reading there, and the outfits set
    // before it stay.
    try {
      JObject table = JObject::parse(clothes->text());
      for (auto& e : table) {
        if (!e.is_object()) continue;
        using Model::RecordJson::ReadFloat;
        Model::ClothesInfo info;
        info.name = Model::RecordJson::ReadString(e, "name");
        info.leftHand = {ReadFloat(e, "lefthandX"), ReadFloat(e, "lefthandY"), ReadFloat(e, "lefthandZ")};
        info.rightHand = {ReadFloat(e, "righthandX"), ReadFloat(e, "righthandY"), ReadFloat(e, "righthandZ")};
        info.leftLeg = {ReadFloat(e, "leftlegX"), ReadFloat(e, "leftlegY"), ReadFloat(e, "leftlegZ")};
        info.rightLeg = {ReadFloat(e, "rightlegX"), ReadFloat(e, "rightlegY"), ReadFloat(e, "rightlegZ")};
        info.body = {ReadFloat(e, "bodyX"), ReadFloat(e, "bodyY"), ReadFloat(e, "bodyZ")};
        m_AllClothes.Set(info.name, info);
      }
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("TextAsset/DefaultInfo/ClothesInfo: ") + e.what());
    }
  }
}

void SceneModelManager::RequestCharacter(size_t index, const JObject& element) {
  const size_t count = m_AllHumanDatas.size();
  // The build number and the weak pointer are captured by value, because the answer can come after
  // a rebuild or after the manager is gone.
  const int build = m_rosterBuild;
  std::weak_ptr<bool> alive = m_alive;
  const auto& data = m_AllHumanDatas[index];
  std::string path = "Prefabs/" + Model::DeriveAbPath(data->abFolder, data->instanceId, "") + ".prefab";
  Services().LoadPrefab(path, [this, alive, build, index, count, element, path](std::shared_ptr<engine::GameObject> prefab) {
    // The lock has to be tested first, since the other two tests read members through this. An
    // answer from an earlier build is dropped because its index could now point at another record.
    if (!alive.lock() || build != m_rosterBuild || index >= m_AllHumanDatas.size()) return;
    // Last in roster order: with three records, index 2 gives 2 + 1 == 3.
    const bool last = index + 1 == count;
    BaseComponent* c = nullptr;
    if (!prefab) {
      engine::Log::Error(path + ": character template missing");
    } else {
      engine::GameObject* go = engine::Object::Instantiate(prefab.get());
      // The same characters serve every room, so they must survive a change of engine scene.
      engine::Object::DontDestroyOnLoad(go);
      c = go->GetComponent<BaseComponent>();
      if (!c) {
        engine::Log::Error(path + ": template has no character behaviour");
        engine::Object::DestroyImmediate(go);
      }
    }
    if (c) {
      // The record is handed over before GetData, and the character's data is read after it. If
      // GetData throws, the error is logged and the character is kept.
      c->jObject = element;
      try {
        c->GetData();
      } catch (const std::exception& e) {
        engine::Log::Error(path + ": " + e.what());
      }
      // Characters show only while a room is entered.
      c->gameObject()->SetActive(false);
      // The id is read from the roster's own entry before the next line replaces that entry with
      // the character's data.
      AllHuman.Set(m_AllHumanDatas[index]->instanceId, engine::Ref<BaseComponent>(c));
      m_AllHumanDatas[index] = c->data;
    }
    // Reached for a missing template too, so a failed last character still ends the reset.
    if (last) ResetWorldData = false;
  });
}

void SceneModelManager::Show(bool visible) {
  for (auto& [id, ref] : AllHuman)
    if (BaseComponent* c = ref.get()) c->gameObject()->SetActive(visible);
}

// ---- transitions -----------------------------------------------------------------------------

void SceneModelManager::SceneActive(const std::string& scene1, const std::string& scene2) {
  Services().UnloadUnusedAssets();
  // For a scene that is no room, only the unload above happens; the characters and
  // m_ActiveSceneModel stay as they are.
  if (!HasScene(scene2)) return;
  // The index moves on only past a live entry. After a Remove the same index is looked at again,
  // as the next entry now stands there.
  for (size_t i = 0; i < AllHuman.size();) {
    // A copy, because Remove would otherwise be given a reference into the very entry it deletes.
    const std::string id = AllHuman.Entries()[i].first;
    if (AllHuman.Entries()[i].second) {
      ++i;
      continue;
    }
    engine::Log::Error(id + "已经丢失！");
    std::optional<JObject> element;
    try {
      // The roster text is read afresh to find the record to rebuild from. Unreadable text and an
      // id that is not in it both end in the handler below.
      JObject roster = JObject::parse(RosterText());
      for (auto& e : roster)
        if (e.is_object() && Model::RecordJson::ReadString(e, "instanceId") == id) {
          element = e;
          break;
        }
      if (!element) throw std::invalid_argument(id + " is not in the roster");
    } catch (const std::exception& e) {
      // It cannot come back: drop it and go on entering.
      engine::Log::Error(std::string("严重错误：尝试创建失败！") + e.what());
      AllHuman.Remove(id);
      std::erase_if(m_AllHumanDatas, [&](const auto& d) { return d && d->instanceId == id; });
      continue;
    }
    std::weak_ptr<bool> alive = m_alive;
    JObject record = *element;
    // Lost characters are restored one at a time. The answer either stores a live character or
    // removes the id, then calls SceneActive again with the same names. With two lost characters
    // that makes two loads, and the third pass enters the room.
    Services().LoadPrefab("Prefabs/Character/" + id + ".prefab", [this, alive, id, record, scene1, scene2](
                                                                     std::shared_ptr<engine::GameObject> prefab) {
      if (!alive.lock()) return;
      BaseComponent* c = nullptr;
      if (prefab) {
        engine::GameObject* go = engine::Object::Instantiate(prefab.get());
        engine::Object::DontDestroyOnLoad(go);
        c = go->GetComponent<BaseComponent>();
        if (c) {
          c->jObject = record;
          try {
            c->GetData();
          } catch (const std::exception& e) {
            engine::Log::Error(id + ": " + e.what());
          }
        } else {
          engine::Object::DestroyImmediate(go);
        }
      }
      if (c) {
        AllHuman.Set(id, engine::Ref<BaseComponent>(c));
        for (auto& d : m_AllHumanDatas)
          if (d && d->instanceId == id) d = c->data;
      } else {
        engine::Log::Error(std::string("严重错误：尝试创建失败！") + "Prefabs/Character/" + id);
        AllHuman.Remove(id);
        std::erase_if(m_AllHumanDatas, [&](const auto& d) { return d && d->instanceId == id; });
      }
      SceneActive(scene1, scene2);
    });
    // The repeated call from the callback enters the room. Going on here would enter it with a
    // character still missing, or a second time if the answer came at once.
    return;
  }
  Show(true);
  NuboConsole::Log(scene1 + scene2);
  // Not null here, since HasScene(scene2) held at the top.
  m_ActiveSceneModel = GetSceneModel(scene2);
  NuboConsole::Log("AAAAAAA" + scene2);
  m_ActiveSceneModel->SceneActive();
  FitCamera();
  firstPlayingGame = 1;
  engine::PlayerPrefs::SetInt("fpg", 1);
}

void SceneModelManager::SaveScene(const std::string& scene1, const std::string& scene2) {
  if (!HasScene(scene1)) return;
  // The room is saved first, while the characters have not yet been disposed or hidden by this
  // call.
  GetSceneModel(scene1)->SaveScene();
  for (auto& [id, ref] : AllHuman) {
    BaseComponent* c = ref.get();
    if (!c) continue;
    if (auto* ch = dynamic_cast<Component::Character::CharacterComponent*>(c)) ch->Dispose(false);
    c->gameObject()->SetActive(false);
  }
}

void SceneModelManager::DestoyScene(const std::string& scene1, const std::string& scene2) {
  engine::Log::Error("DestoyScene");
  NuboConsole::Log(scene1 + "ssss" + scene2);
  if (HasScene(scene1)) GetSceneModel(scene1)->DestroyScene();
}

void SceneModelManager::FitCamera() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  // Only y is changed below; x and z go back as they were read.
  engine::Vector3 lp = cam->transform()->localPosition();
  if (superhigh == 0) {
    cam->SetOrthographicSize(5.4f);
    lp.y = 0;
  } else {
    // The orthographic size is half the view height, and 1080 / 200 is the 5.4 used without a
    // banner. A height of 120 gives size 6.0 and y 0.6, so the lower edge stays at 0.6 - 6.0 =
    // -5.4 and the added space lies at the top.
    cam->SetOrthographicSize((static_cast<float>(superhigh) + 1080.0f) / 200.0f);
    lp.y = static_cast<float>(superhigh) * 0.005f;
  }
  cam->transform()->SetLocalPosition(lp);
}

void SceneModelManager::SetBannerHight(int adHight) {
  // Kept in the member so that a later SceneActive fits the camera to the same banner.
  superhigh = adHight;
  FitCamera();
}

void SceneModelManager::StartLoad(const std::string& sceneName) {
  if (HasScene(sceneName)) GetSceneModel(sceneName)->StartLoadScene();
}

// ---- queries ---------------------------------------------------------------------------------

std::vector<ContainerInfo> SceneModelManager::GetContainers(BaseComponent* componet) {
  return Component::Container::ContainerInfo::GetContainers(componet);
}

// Null when the room's ground is missing (or is no container) and nothing accepts the object.
BaseComponent* SceneModelManager::GetContainer(BaseComponent* cpt) {
  return dynamic_cast<BaseComponent*>(Component::Container::ContainerInfo::GetContainer(cpt));
}

// Takes the objects of the active room that carry an IEat, then every live roster character
// without that test, hidden ones included. With no active room, only the characters are returned.
std::vector<BaseComponent*> SceneModelManager::GetBiotices() {
  std::vector<BaseComponent*> out;
  if (m_ActiveSceneModel) {
    for (auto& [id, ref] : m_ActiveSceneModel->allComponets) {
      BaseComponent* c = ref.get();
      if (c && c->gameObject()->GetComponent<Component::IEat>()) out.push_back(c);
    }
  }
  for (auto& [id, ref] : AllHuman)
    if (BaseComponent* c = ref.get()) out.push_back(c);
  NuboConsole::Log(static_cast<int>(out.size()));
  return out;
}

// ---- records moving home ---------------------------------------------------------------------

std::vector<std::string> SceneModelManager::HomeRooms(const JObject& jObject) {
  std::string sceneName = Model::RecordJson::ReadString(jObject, "sceneName");
  // An exact room name settles it, and the instanceId is not looked at.
  for (const char* room : ALLSCENENAME)
    if (sceneName == room) return {sceneName};
  std::string id = Model::RecordJson::ReadString(jObject, "instanceId");
  struct Match {
    std::string room;
    size_t begin, end;
  };
  std::vector<Match> matches;
  for (const char* room : ALLSCENENAME) {
    std::string r(room);
    // Searching on from pos + 1 finds repeated and overlapping names. "ArtClassRoom_1" gives
    // ArtClassRoom at 0 to 12 and ClassRoom at 3 to 12.
    for (size_t pos = id.find(r); pos != std::string::npos; pos = id.find(r, pos + 1))
      matches.push_back({r, pos, pos + r.size()});
  }
  // "ClassRoom" inside "ArtClassRoom" is part of the art room's name, not a room of its own.
  std::vector<Match> own;
  for (auto& m : matches) {
    // Only a strictly longer name that covers the whole span counts, so a match never rules itself
    // out. In the example above ClassRoom is dropped.
    bool inside = std::any_of(matches.begin(), matches.end(), [&](const Match& o) {
      return o.room.size() > m.room.size() && o.begin <= m.begin && m.end <= o.end;
    });
    if (!inside) own.push_back(m);
  }
  if (own.empty()) return {};
  // The leftmost name wins, so at most one room is returned. In "ClassRoom_ArtClassRoom" the
  // ClassRoom at 0 stands alone and comes before the ArtClassRoom at 10.
  auto first = std::min_element(own.begin(), own.end(), [](const Match& a, const Match& b) { return a.begin < b.begin; });
  return {first->room};
}

void SceneModelManager::MoveDataToStartScene(const std::string& json) {
  // Text this short, such as "{}", can hold no record, so it is dropped without an error in the
  // log.
  if (json.size() <= 2) return;
  try {
    MoveDataToStartScene(JObject::parse(json));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("移动数据时出现问题！") + e.what());
  }
}

void SceneModelManager::MoveDataToStartScene(const JObject& jObject) {
  try {
    std::string id = Model::RecordJson::ReadString(jObject, "instanceId");
    for (const std::string& room : HomeRooms(jObject)) {
      SceneModel* model = GetSceneModel(room);
      if (!model) continue;
      NuboConsole::Log(room + std::to_string(model->allJObjectDatas.size()));
      // A record the room already holds under this id is kept, and RecordArrived is called only
      // after a new one is in the map.
      if (!model->allJObjectDatas.ContainsKey(id)) {
        model->allJObjectDatas.Set(id, jObject);
        model->RecordArrived();
      }
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("移动数据时出现问题！") + e.what());
  }
}

// ---- reset -----------------------------------------------------------------------------------

void SceneModelManager::CleanGameData() {
  // A reset still waiting for its last character blocks a second one.
  if (ResetWorldData) return;
  ResetWorldData = true;
  for (auto& [room, model] : allScenes) model->ClearSceneData();
  for (auto& [id, ref] : AllHuman)
    if (BaseComponent* c = ref.get()) engine::Object::Destroy(c->gameObject());
  // Deleted before ReadJson so that RosterText falls back to the shipped roster.
  engine::PlayerPrefs::DeleteKey(Model::SceneModel::HumanInfo);
  AllHuman.Clear();
  m_AllClothes.Clear();
  m_AllHumanDatas.clear();
  ReadJson();
}

std::optional<std::string> SceneModelManager::TranslatedIntoCN(const std::string& sceneName) const {
  static const std::pair<const char*, const char*> names[] = {
      {"PlayGround", "操场"},   {"OfficeRoom", "办公室"}, {"MusicRoom", "音乐室"}, {"Restaurant", "餐厅"},
      {"ArtClassRoom", "美术室"}, {"ClassRoom", "教室"},   {"Laboratory", "实验室"}};
  for (auto& [room, cn] : names)
    if (sceneName == room) return std::string(cn);
  engine::Log::Error("场景名无效！！！");
  return std::nullopt;
}

void InstallRoomModules() {
  GameManager::SetCreator(GameManager::CreationStep::SceneModel,
                          [](GameManager& hub) { hub.SetSceneModel(SceneModelManager::Instance()); });
  GameManager::SetCreator(GameManager::CreationStep::Event,
                          [](GameManager& hub) { hub.SetEvent(EventManager::Instance()); });
  // The manager's Init binds its transitions through these services, so they have to be installed
  // before it runs.
  Seam::RoomServices::Install(std::make_shared<Seam::GameRoomServices>());
}

}  // namespace Rindle::Manager
