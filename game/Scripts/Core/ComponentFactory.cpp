/*
 * Turns templates into room objects and brings used-up objects back. Init restores the id counter,
 * then requests the templates, whose callbacks fill a map. The factory's BuildComponent looks a
 * template up there and returns an item that has taken its id but made nothing yet. The item's own
 * BuildComponent does the work: for a clone, Make copies the template and reads its record, SetId
 * names the copy and Register enters it in the current room's tables. The counter is one static
 * shared by the items of every kind, so it has to be restored before the first item is made.
 */
#include "Scripts/Core/ComponentFactory.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>
#include <regex>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/Container/IContainer.h"
#include "Scripts/Component/Container/PlantData.h"
#include "Scripts/Component/DragDrop.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/AuthoredRecord.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Coroutine.h"


namespace Rindle::Core {

using Component::BaseComponent;
using Component::DragDrop;
using Model::JObject;

namespace {

// The pointer form of any_cast gives null on a mismatch instead of throwing, so a missing argument
// and one of the wrong type look the same to the helpers below. The type must match exactly;
// nothing is converted.
template <class T> const T* Arg(const Parms& parms, size_t i) {
  return i < parms.size() ? std::any_cast<T>(&parms[i]) : nullptr;
}

// Accepts const char* as well, because a literal put into a std::any is stored as a pointer and
// would not match std::string. A missing argument, another type or a null pointer gives empty
// text.
std::string TextArg(const Parms& parms, size_t i) {
  if (auto* s = Arg<std::string>(parms, i)) return *s;
  if (auto* c = Arg<const char*>(parms, i)) return *c ? *c : "";
  return {};
}

// A pointer to a derived class is stored under its own type and does not match, so callers must
// convert to BaseComponent* before filling the std::any.
BaseComponent* ObjectArg(const Parms& parms, size_t i) {
  if (auto* p = Arg<BaseComponent*>(parms, i)) return *p;
  return nullptr;
}

engine::Vector3 VectorArg(const Parms& parms, size_t i) {
  if (auto* v = Arg<engine::Vector3>(parms, i)) return *v;
  return {0, 0, 0};
}

// The id is kept both in the data and in the JSON, which enter the room's tables separately and
// must agree. Register takes its key from here, so the id has to be set first.
void SetId(BaseComponent* clone, const std::string& id) {
  clone->data->instanceId = id;
  clone->jObject["instanceId"] = id;
}

void ClearSprite(BaseComponent* clone) {
  if (auto* r = clone->Renderer()) r->SetSprite(nullptr);
}

// The Ref is passed by value so that the coroutine holds its own copy across the wait. It is asked
// again afterwards, because the object may have gone in the meantime.
engine::Coroutine SortLater(engine::Ref<BaseComponent> ref) {
  co_await engine::WaitForSeconds{0.1f};
  if (BaseComponent* me = ref.get()) DragDrop::Sorting(*me);
}

}  // namespace

// ---- items ------------------------------------------------------------------------------------

AbsComponentItem::AbsComponentItem(std::shared_ptr<engine::GameObject> tmpl) : template_(std::move(tmpl)) {
  // The item takes the current value and the stored number is the next free one: with Counter at
  // 7, this id is 7 and "8" is stored. The id is spent even if nothing is built.
  id = Counter;
  Counter += 1;
  engine::PlayerPrefs::SetString(ComponentFactory::COUNTER_KEY, std::to_string(Counter));
}

void AbsComponentItem::Destroy() {
  if (BaseComponent* clone = m_clone.get()) clone->Dispose(false);
}

BaseComponent* AbsComponentItem::Make(const char* kind) {
  if (!template_) {
    NuboConsole::LogError(std::string(kind) + ": the clone template has not arrived");
    return nullptr;
  }
  engine::GameObject* go = engine::Object::Instantiate(template_.get());
  BaseComponent* clone = go->GetComponent<BaseComponent>();
  if (!clone) {
    NuboConsole::LogError(std::string(kind) + ": the clone template has no room object");
    // The copy already exists at this point, so it is destroyed rather than left behind without an
    // owner.
    engine::Object::Destroy(go);
    return nullptr;
  }
  if (auto* authored = go->GetComponent<AuthoredRecord>()) clone->jObject = authored->record;
  // A record that fails to read is logged but does not stop the build; the clone is still returned
  // to the caller.
  try {
    clone->GetData();
  } catch (const std::exception& e) {
    NuboConsole::LogError(std::string(kind) + ": clone template record: " + e.what());
  }
  m_clone = engine::Ref<BaseComponent>(clone);
  return clone;
}

// Object, data and JSON go in under one key, so a later change of instanceId would leave the
// tables with the old one. Outside a room the object stays in play but enters no table.
void AbsComponentItem::Register(BaseComponent* clone) {
  Model::SceneModel* room = Component::ObjectServices::Get().ActiveSceneModel();
  if (!room) {
    NuboConsole::LogError(clone->data->instanceId + ": made outside a room, not saved");
    return;
  }
  const std::string& key = clone->data->instanceId;
  room->allComponets.Set(key, engine::Ref<BaseComponent>(clone));
  room->allDatas.Set(key, clone->data);
  room->allJObjectDatas.Set(key, clone->jObject);
}

// The listener captures a Ref instead of the raw pointer, since the object can be gone before the
// delayed sort runs; SortLater then finds null and does nothing.
void AbsComponentItem::SortWhenLoaded(BaseComponent* clone) {
  engine::Ref<BaseComponent> ref(clone);
  clone->loadedCompleted.AddListener(NuboAction<>(clone, "ComponentFactory.SortWhenLoaded", [ref] {
    ToolsByTovik::IEnumeratorCenter::StartCoroutineTask(SortLater(ref));
  }));
}

// The counter value keeps sheets from the same template apart: id 7 and a template instanceId of
// "sheet" give "Clone_7_sheet".
void Paper::BuildComponent(const Parms& parms) {
  BaseComponent* clone = Make("Paper");
  if (!clone) return;
  SetId(clone, "Clone_" + std::to_string(id) + "_" + clone->data->instanceId);
  Register(clone);
  DragDrop::SetParent(*clone, ObjectArg(parms, 0));
  clone->transform()->SetLocalPosition(VectorArg(parms, 1));
  // Takes off the template's picture, which would otherwise show until the clone's own has loaded.
  ClearSprite(clone);
  clone->data->spritesAbPath = std::vector<std::string>{TextArg(parms, 2)};
  clone->SetLoadAbNames(std::nullopt);
  SortWhenLoaded(clone);
}

// The third argument is only a sprite name, completed to a path here: "bear" becomes
// "Atlas/MusicRoom/toy/bear". The id ends in a fixed word instead of the template's instanceId, so
// item 12 gives "Clone_12_toy".
void Toy::BuildComponent(const Parms& parms) {
  BaseComponent* clone = Make("Toy");
  if (!clone) return;
  SetId(clone, "Clone_" + std::to_string(id) + "_toy");
  clone->data->name = "Toy";
  Register(clone);
  DragDrop::SetParent(*clone, ObjectArg(parms, 0));
  clone->transform()->SetLocalPosition(VectorArg(parms, 1));
  ClearSprite(clone);
  clone->data->spritesAbPath = std::vector<std::string>{"Atlas/MusicRoom/toy/" + TextArg(parms, 2)};
  clone->SetLoadAbNames(std::nullopt);
  SortWhenLoaded(clone);
  // The used-up object travels inside the toy, so that the bin can give it back.
  clone->data->appendix = TextArg(parms, 3);
}

// Reads no arguments and sets neither parent, position nor picture; the caller can reach the new
// cup through CptClone.
void Cup::BuildComponent(const Parms&) {
  BaseComponent* clone = Make("Cup");
  if (!clone) return;
  SetId(clone, "Clone_" + std::to_string(id) + "_" + clone->data->instanceId);
  Register(clone);
}

// The fruit is checked before Make, so a call without one leaves no stray copy in the scene.
// Sprite and position both come from the fruit: the name "apple" gives "Atlas/Common/apple".
void Flower::BuildComponent(const Parms& parms) {
  const auto* fruit = Arg<Component::Container::FruitsInfo>(parms, 2);
  if (!fruit) {
    engine::Log::Error("果实信息是空的!");
    return;
  }
  BaseComponent* clone = Make("Flower");
  if (!clone) return;
  const std::string plant = TextArg(parms, 0);
  clone->data->name = plant;
  SetId(clone, "Clone_" + std::to_string(id) + "_" + plant);
  clone->data->spritesAbPath = std::vector<std::string>{"Atlas/Common/" + fruit->name};
  clone->SetLoadAbNames(std::nullopt);
  DragDrop::SetParent(*clone, ObjectArg(parms, 1));
  clone->transform()->SetLocalPosition(fruit->pos);
  ClearSprite(clone);
  Register(clone);
}

void Photo::BuildComponent(const Parms& parms) {
  BaseComponent* clone = Make("Photo");
  if (!clone) return;
  SetId(clone, "Clone_" + std::to_string(id) + "_toy");
  clone->data->name = "Toy";
  Register(clone);
  DragDrop::SetParent(*clone, ObjectArg(parms, 0));
  clone->transform()->SetLocalPosition(VectorArg(parms, 1));
  // This kind takes a finished sprite instead of a path. If the argument is missing or of another
  // type, the template's picture stays.
  if (auto* sprite = Arg<std::shared_ptr<engine::Sprite>>(parms, 2))
    if (auto* r = clone->Renderer()) r->SetSprite(*sprite);
  clone->jObject["ext"] = TextArg(parms, 3);
  SortWhenLoaded(clone);
}

// Works from the object's own JSON instead of a template, and SetId is not called, so the record's
// instanceId is kept. Text that does not parse, empty text included, is logged and ends the call;
// valid JSON that is not an object, such as 5, ends it silently.
void NoClone::BuildComponent(const Parms& parms) {
  JObject record;
  try {
    record = JObject::parse(TextArg(parms, 0));
  } catch (const std::exception& e) {
    NuboConsole::LogError(std::string("NoClone: record unreadable: ") + e.what());
    return;
  }
  if (!record.is_object()) return;
  abPath = Model::RecordJson::ReadString(record, "abPath");
  instanceId = Model::RecordJson::ReadString(record, "instanceId");
  firstScene = Model::RecordJson::ReadString(record, "sceneName");
  const std::string room = TextArg(parms, 1);
  // The exact home room: "ClassRoom" inside "ArtClassRoom" is not the classroom.
  const auto homes = Manager::SceneModelManager::HomeRooms(record);
  const bool belongs = std::find(homes.begin(), homes.end(), room) != homes.end();
  engine::Log::Error(std::string("3") + (belongs ? "True" : "False"));
  // A record that belongs to another room is handed to the manager instead of being placed here,
  // so no prefab is requested for it.
  if (!belongs) {
    if (auto* manager = Manager::SceneModelManager::Active()) manager->MoveDataToStartScene(record);
    return;
  }
  const std::string path = "Prefabs/" + abPath + ".prefab";
  // The item is usually dropped by its caller at once: the answer works on its own.
  Seam::RoomServices::Get().LoadPrefab(path, [record, path](std::shared_ptr<engine::GameObject> prefab) {
    if (!prefab) {
      NuboConsole::LogError(path + ": template missing, the object is not brought back");
      return;
    }
    engine::GameObject* go = engine::Object::Instantiate(prefab.get());
    BaseComponent* object = go->GetComponent<BaseComponent>();
    if (!object) {
      engine::Object::Destroy(go);
      return;
    }
    // Has to precede GetData, so that the object reads the returned record and not what the prefab
    // carried.
    object->jObject = record;
    try {
      object->GetData();
    } catch (const std::exception& e) {
      NuboConsole::LogError(path + ": " + e.what());
      // Stricter than Make: an unreadable record removes the copy before it can reach the room's
      // tables.
      engine::Object::Destroy(go);
      return;
    }
    // Back in its room for good: it reads its record, joins the tables and lies at its first
    // place, so it is saved when the room is left.
    auto& d = *object->data;
    d.use = true;
    // Register is static, so it can run here without the item that started the request.
    Register(object);
    // The room is looked up when the prefab arrives, not when it was requested. It can be null,
    // and then the search for the first parent is skipped.
    Model::SceneModel* room = Component::ObjectServices::Get().ActiveSceneModel();
    BaseComponent* firstParent = nullptr;
    if (room)
      if (auto* ref = room->allComponets.TryGet(d.firstParentId)) firstParent = ref->get();
    // The stored first position is relative to the first parent, so it is used only when that
    // parent is found, and only after SetParent. Otherwise the object goes to the ground
    // container.
    if (firstParent) {
      DragDrop::SetParent(*object, firstParent);
      object->SetLocalPosition({d.firstlocalPositionX, d.firstlocalPositionY, d.firstlocalPositionZ});
      object->SetScale(d.firstLocalScale);
    } else if (auto* ground = dynamic_cast<Component::Container::IContainer*>(Component::ObjectServices::Get().Ground())) {
      ground->CanComeIn(object);
      ground->ComeIn(object);
    }
  });
}

// abPath stays empty until BuildComponent has read a record, so an item that was never built
// releases nothing. The path is put together exactly as it is for loading.
void NoClone::Destroy() {
  AbsComponentItem::Destroy();
  if (!abPath.empty()) Seam::RoomServices::Get().Release("Prefabs/" + abPath + ".prefab");
}

// ---- factory ----------------------------------------------------------------------------------

std::optional<uint32_t> ComponentFactory::HighestStoredCloneId() {
  // Besides the shared character key, each room adds two: a room called "Lab" gives "Labinfo" and
  // "humanLabinfo".
  std::vector<std::string> keys{Model::SceneModel::HumanInfo};
  for (const char* room : Manager::SceneModelManager::ALLSCENENAME) {
    keys.push_back(std::string(room) + "info");
    keys.push_back("human" + std::string(room) + "info");
  }
  // The closing underscore is required, so "Clone_12_toy" yields 12 while a bare "Clone_12" yields
  // nothing. The regex is static so that it is compiled only once.
  static const std::regex clone("Clone_([0-9]+)_");
  std::optional<uint32_t> highest;
  for (const auto& key : keys) {
    if (!engine::PlayerPrefs::HasKey(key)) continue;
    const std::string text = engine::PlayerPrefs::GetString(key);
    // The stored text is searched as it is, without parsing the JSON, so an id inside nested text,
    // such as a toy's appendix, counts too.
    for (std::sregex_iterator it(text.begin(), text.end(), clone), end; it != end; ++it) {
      const std::string digits = (*it)[1].str();
      uint32_t value = 0;
      auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      // An id too large for uint32_t makes from_chars report an error and is skipped. The optional
      // keeps "highest id is 0" apart from "no clone found", which decides whether the next id is
      // 1 or 0.
      if (ec == std::errc() && p == digits.data() + digits.size()) highest = std::max(highest.value_or(0), value);
    }
  }
  return highest;
}

// A readable number is taken as it stands. Without the key, Counter changes only if stored clones
// are found. With unreadable text it becomes the highest id plus one, or 0: clones 3 and 9 beside
// the text "x1" give 10. Only Counter is set here; the stored value is rewritten when the next
// item takes its id.
void ComponentFactory::ReadCounter() {
  if (!engine::PlayerPrefs::HasKey(COUNTER_KEY)) {
    // A store that lost only the counter still holds clones: continue above them.
    if (auto highest = HighestStoredCloneId()) AbsComponentItem::Counter = *highest + 1;
    return;
  }
  const std::string text = engine::PlayerPrefs::GetString(COUNTER_KEY);
  uint32_t value = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so the end check is what rejects
  // "12abc" instead of reading it as 12.
  if (ec == std::errc() && p == text.data() + text.size() && !text.empty()) {
    AbsComponentItem::Counter = value;
    return;
  }
  const auto highest = HighestStoredCloneId();
  AbsComponentItem::Counter = highest ? *highest + 1 : 0;
  NuboConsole::LogError(std::string(COUNTER_KEY) + " \"" + text + "\" is no number; continuing at " +
                        std::to_string(AbsComponentItem::Counter));
}

void ComponentFactory::Init() {
  Singleton<ComponentFactory>::Init();
  // Must come before any item is made: the item constructor stores Counter + 1, so starting from 0
  // would overwrite the saved number with 1.
  ReadCounter();
  for (size_t i = 0; i < Paths.size(); ++i) {
    // NoClone has a null path because it loads the prefab named in its record.
    if (!Paths[i]) continue;
    // The position in Paths is the CloneType value, so the array and the enum must keep the same
    // order; index 1, for example, is Cup.
    const auto type = static_cast<CloneType>(i);
    const std::string path = std::string("Prefabs/") + Paths[i] + ".prefab";
    // Each template enters the map when its own request is answered, so a kind can be asked for
    // before its template is there. The callback holds this, so the factory has to outlive the
    // requests.
    Seam::RoomServices::Get().LoadPrefab(path, [this, type, path](std::shared_ptr<engine::GameObject> prefab) {
      if (!prefab) {
        NuboConsole::LogError(path + ": clone template missing");
        return;
      }
      allTemplates[type] = std::move(prefab);
    });
  }
}

std::shared_ptr<IComponentItem> ComponentFactory::BuildComponent(CloneType type) {
  NuboConsole::Log(static_cast<int>(allTemplates.size()));
  // Uses find because operator[] would insert an empty entry. A null template is passed on: the
  // item still takes an id, and Make reports the gap when it is built.
  auto tmpl = [this](CloneType t) -> std::shared_ptr<engine::GameObject> {
    auto it = allTemplates.find(t);
    return it == allTemplates.end() ? nullptr : it->second;
  };
  switch (type) {
    case CloneType::Paper: return std::make_shared<Paper>(tmpl(type));
    case CloneType::Cup: return std::make_shared<Cup>(tmpl(type));
    case CloneType::Flower: return std::make_shared<Flower>(tmpl(type));
    case CloneType::Toy: return std::make_shared<Toy>(tmpl(type));
    // Photo shares this case, so its caller must pass NoClone's arguments: the JSON record and the
    // entered room's name.
    case CloneType::NoClone:
    case CloneType::Photo: return std::make_shared<NoClone>();
  }
  // Reached only by a number cast to CloneType that matches no enumerator.
  return nullptr;
}

}  // namespace Rindle::Core
