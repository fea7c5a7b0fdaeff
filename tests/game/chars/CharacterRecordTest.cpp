/*
 * Checks that a character's JSON record carries what it holds and wears, through saving,
 * destruction and rebuilding. SaveData writes held objects as flat lists per hand and head, linked
 * by parentId and containerId, and worn items as one record each. A character made from such a
 * record loads templates over later frames, then attaches the objects using those ids. The tests
 * also cover records that cannot be loaded, saves made while loading is still under way, and items
 * that pass from the character to the room.
 */
#include "engine/core/Object.h"
#include "game/chars/CharsFixture.h"

namespace chars_test {
namespace {

// Minimal templates whose component type decides what a loaded record becomes: a TestObject, an
// AccessoryComponent or a TestPlate.
constexpr const char* kFood = R"({"name": "Food", "components": [{"type": "TestObject"}]})";
constexpr const char* kAccessory = R"({"name": "Accessory", "components": [{"type": "AccessoryComponent"}]})";
constexpr const char* kPlate = R"({"name": "Plate", "components": [{"type": "TestPlate"}]})";

class CharacterRecordTest : public CharsFixture {
 protected:
  void SetUp() override {
    CharsFixture::SetUp();
    // A record's abPath is the part between Prefabs/ and .prefab, so Test/Food finds the first
    // entry. Paths not listed here act as missing templates.
    UseAssets({{"Prefabs/Test/Food.prefab", kFood},
               {"Prefabs/Test/Plate.prefab", kPlate},
               {"Prefabs/Test/Hat.prefab", kAccessory},
               {"Prefabs/Test/Glasses.prefab", kAccessory}});
  }
  // The id serves as both name and instanceId, and abPath points at the plate template so that a
  // saved plate can be built again.
  TestPlate* MakePlate(const std::string& id, engine::Vector3 pos) {
    engine::GameObject* go = engine::GameObject::Create(id);
    go->transform()->SetPosition(pos);
    auto* p = go->AddComponent<TestPlate>();
    p->data->name = id;
    p->data->instanceId = id;
    p->data->componetType = ComponentType::Plate;
    p->data->abPath = "Test/Plate";
    return p;
  }
  // Builds the record of a worn item as it would appear under HatJson or GlassesJson; type is the
  // numeric accessory type, 1 for glasses and 2 for a hat.
  static JObject Accessory(const std::string& id, const std::string& path, int type) {
    JObject j = JObject::object();
    j["name"] = id;
    j["instanceId"] = id;
    j["abPath"] = path;
    j["accessoryType"] = type;
    j["localScale"] = 1;
    return j;
  }
};

TEST_F(CharacterRecordTest, PlateWithFoodInAHandRoundTrips) {
  CharacterComponent* kid = Ready(MakeCharacter());
  TestPlate* plate = MakePlate("plate", {-1, 0, 0});
  TestObject* food = MakeObject("food", ComponentType::Food, {-1, 0.1f, 0});
  food->data->abPath = "Test/Food";
  Hand* hand = kid->LeftHand();
  // The food is linked to the plate and entered into its items before the hand takes the plate,
  // giving a two-level chain of hand, plate and food. Its local position is set after parenting,
  // so the numbers are relative to the plate.
  Rindle::Component::Character::Held::SetParent(food, plate);
  plate->ComeIn(food);
  food->SetLocalPosition({0.05f, 0.1f, -0.1f});
  hand->ComeIn(plate);

  kid->SaveData();
  const JObject saved = kid->jObject;
  ASSERT_TRUE(saved["left"].is_array());
  // The list is flat: food lying on the held plate gets its own entry next to the plate's, and
  // only the ids say which contains which.
  ASSERT_EQ(saved["left"].size(), 2u);
  EXPECT_EQ(saved["left"][0]["instanceId"], "food") << "children before their parent";
  EXPECT_EQ(saved["left"][1]["instanceId"], "plate");
  EXPECT_EQ(saved["left"][0]["parentId"], "plate");
  EXPECT_EQ(saved["left"][0]["containerId"], "plate");
  EXPECT_EQ(saved["left"][1]["containerId"], "KidLeftHand");
  EXPECT_EQ(saved["right"], JObject::array());
  EXPECT_EQ(saved["head"], JObject::array());
  for (const char* key : {"humanState", "stateName", "onScroll", "ClothesJson", "clothId", "HatJson", "capId", "GlassesJson"})
    EXPECT_TRUE(saved.contains(key)) << key;

  // The held plate and food go with the character.
  engine::Object::DestroyImmediate(kid->gameObject());

  // The new character is again called Kid, because the saved containerId KidLeftHand is made from
  // that name.
  CharacterComponent* again = Ready(MakeCharacter("Kid", saved));
  Hand* left = again->LeftHand();
  ASSERT_TRUE(left->Items().ContainsKey("plate"));
  BaseComponent* plate2 = left->Items().TryGet("plate")->get();
  ASSERT_NE(plate2, nullptr);
  EXPECT_EQ(plate2->parent(), left);
  EXPECT_EQ(plate2->transform()->parent(), left->transform());
  EXPECT_EQ(plate2->container(), left);
  auto* asPlate = dynamic_cast<TestPlate*>(plate2);
  ASSERT_NE(asPlate, nullptr);
  // Items holds direct contents only, so the food must be found in the plate and, as checked
  // further down, not in the hand, although both came from the hand's list.
  ASSERT_TRUE(asPlate->Items().ContainsKey("food"));
  BaseComponent* food2 = asPlate->Items().TryGet("food")->get();
  EXPECT_EQ(food2->parent(), plate2);
  EXPECT_EQ(food2->container(), plate2);
  EXPECT_EQ(food2->transform()->parent(), plate2->transform());
  EXPECT_NEAR(food2->transform()->localPosition().x, 0.05f, 1e-5);
  EXPECT_NEAR(food2->transform()->localPosition().z, -0.1f, 1e-5);
  EXPECT_FALSE(left->Items().ContainsKey("food"));

  // Saving again writes the same contents.
  again->SaveData();
  // A second save must give the same two entries in the same order, so repeated saving neither
  // duplicates nor drops the nested food.
  ASSERT_EQ(again->jObject["left"].size(), 2u);
  EXPECT_EQ(again->jObject["left"][0]["instanceId"], "food");
  EXPECT_EQ(again->jObject["left"][1]["instanceId"], "plate");
}

TEST_F(CharacterRecordTest, WornHatAndGlassesTravelInTheRecord) {
  JObject record = JObject::object();
  record["HatJson"] = Accessory("hat1", "Test/Hat", 2);
  record["GlassesJson"] = Accessory("glasses1", "Test/Glasses", 1);
  // An empty clothes record means no outfit: Clothes() is null, and the next save writes null
  // instead of the empty object.
  record["ClothesJson"] = JObject::object();
  // 2 is the sleeping posture, which also selects the shuijiao animation that the save reports as
  // stateName.
  record["humanState"] = 2;
  CharacterComponent* kid = Ready(MakeCharacter("Kid", record));
  ASSERT_NE(kid->Hat(), nullptr);
  ASSERT_NE(kid->Glasses(), nullptr);
  EXPECT_EQ(kid->Hat()->data->instanceId, "hat1");
  EXPECT_EQ(kid->Glasses()->data->instanceId, "glasses1");
  EXPECT_EQ(kid->Hat()->transform()->parent(), kid->transform());
  EXPECT_TRUE(kid->habiliments.ContainsKey("hat1"));
  EXPECT_EQ(kid->Clothes(), nullptr);
  EXPECT_EQ(kid->Animator()->CurrentInfo().humanState, Rindle::Model::HumanState::Sleep);

  kid->SaveData();
  EXPECT_EQ(kid->jObject["HatJson"]["instanceId"], "hat1");
  EXPECT_EQ(kid->jObject["GlassesJson"]["instanceId"], "glasses1");
  EXPECT_TRUE(kid->jObject["ClothesJson"].is_null());
  EXPECT_EQ(kid->jObject["humanState"], 2);
  EXPECT_EQ(kid->jObject["stateName"], "shuijiao");

  // Dragged off, the hat is the room's and no longer the character's.
  auto* hat = kid->Hat();
  // AccessoryLeave ends the wearing and TakeOff completes the hand-over to the room. The following
  // save then has a null HatJson and the glasses untouched.
  kid->AccessoryLeave(hat);
  kid->TakeOff(hat);
  EXPECT_TRUE(room->allDatas.ContainsKey("hat1"));
  kid->SaveData();
  EXPECT_TRUE(kid->jObject["HatJson"].is_null());
  EXPECT_EQ(kid->jObject["GlassesJson"]["instanceId"], "glasses1");
}

TEST_F(CharacterRecordTest, SecondHatSendsTheFirstToTheRoom) {
  CharacterComponent* kid = Ready(MakeCharacter());
  using Rindle::Component::AccessoryType;
  TestAccessory* first = MakeAccessory("hatA", AccessoryType::Hat, {0, 2.6f, 0});
  TestAccessory* second = MakeAccessory("hatB", AccessoryType::Hat, {0, 2.6f, 0});
  kid->ChangeAccessory(first);
  // Only one hat fits, so putting on hatB moves hatA out of habiliments and into the room's data,
  // while hatB must not be listed in the room.
  kid->ChangeAccessory(second);
  EXPECT_EQ(kid->Hat(), second);
  EXPECT_TRUE(room->allDatas.ContainsKey("hatA"));
  EXPECT_FALSE(room->allDatas.ContainsKey("hatB"));
  EXPECT_EQ(first->sorted, 1);
  EXPECT_FALSE(kid->habiliments.ContainsKey("hatA"));
  EXPECT_TRUE(kid->habiliments.ContainsKey("hatB"));
  EXPECT_EQ(second->SortingOrder(), 2) << "a worn accessory sorts by its type";
  EXPECT_EQ(services->effects.back(), "换装特效");
  // Taking the first one off again does not touch the new hat's slot.
  kid->AccessoryLeave(first);
  EXPECT_EQ(kid->Hat(), second);
}

TEST_F(CharacterRecordTest, HeldRecordsWithAMissingLastTemplateStillWire) {
  JObject food = JObject::object();
  food["name"] = "food";
  food["instanceId"] = "food";
  food["abPath"] = "Test/Food";
  food["parentId"] = "KidRightHand";
  food["containerId"] = "KidRightHand";
  JObject ghost = food;
  ghost["instanceId"] = "ghost";
  ghost["abPath"] = "Test/Gone";
  JObject noPath = food;
  noPath["instanceId"] = "nopath";
  noPath["abPath"] = "";
  noPath["abFolder"] = "";
  noPath["sceneName"] = "";
  noPath["name"] = "";
  JObject record = JObject::object();
  // The ghost, whose template does not exist, comes last on purpose. Attaching waits for the loads
  // to be answered, so a failed final answer must still let the food be wired to the hand.
  record["right"] = JObject::array({food, noPath, ghost});
  CharacterComponent* kid = Ready(MakeCharacter("Kid", record));
  Hand* right = kid->RightHand();
  ASSERT_TRUE(right->Items().ContainsKey("food"));
  EXPECT_FALSE(right->Items().ContainsKey("ghost"));
  EXPECT_FALSE(right->Items().ContainsKey("nopath"));
  EXPECT_EQ(right->Items().TryGet("food")->get()->transform()->parent(), right->transform());
}

TEST_F(CharacterRecordTest, SavingBeforeTheHeldObjectsArriveKeepsTheirRecords) {
  JObject food = JObject::object();
  food["name"] = "food";
  food["instanceId"] = "food";
  food["abPath"] = "Test/Food";
  food["containerId"] = "KidLeftHand";
  JObject record = JObject::object();
  record["left"] = JObject::array({food});
  record["head"] = JObject::array({food});
  // The head's entry is a copy of the food with another id. It still names KidLeftHand as its
  // container, yet it is expected in the head, whose list it came from.
  record["head"][0]["instanceId"] = "cap";
  CharacterComponent* kid = MakeCharacter("Kid", record);
  Run(1);  // Init: the templates are asked for and answer on later frames
  ASSERT_EQ(kid->LeftHand()->HeldObjects().size(), 0u);
  // Nothing is in the hand yet, so a save that looked only at held objects would write empty lists
  // and lose the food and the cap. The records still waiting must be written back instead.
  kid->SaveData();
  ASSERT_EQ(kid->jObject["left"].size(), 1u);
  EXPECT_EQ(kid->jObject["left"][0]["instanceId"], "food");
  ASSERT_EQ(kid->jObject["head"].size(), 1u);
  EXPECT_EQ(kid->jObject["head"][0]["instanceId"], "cap");
  Ready(kid);
  EXPECT_TRUE(kid->LeftHand()->Items().ContainsKey("food"));
  EXPECT_TRUE(kid->GetHead()->Items().ContainsKey("cap"));
  kid->SaveData();
  // Once the objects have arrived, the save must list each one once, not the live object plus its
  // old waiting record.
  ASSERT_EQ(kid->jObject["left"].size(), 1u);
  EXPECT_EQ(kid->jObject["left"][0]["instanceId"], "food");
}

TEST_F(CharacterRecordTest, AbPathIsBuiltFromFolderOrRoomAndName) {
  JObject food = JObject::object();
  food["name"] = "Food";
  food["instanceId"] = "f1";
  // The text null counts as no folder, so the path is built from the room and the name: Test and
  // Food give Test/Food.
  food["abFolder"] = "null";
  food["sceneName"] = "Test";
  food["containerId"] = "null";
  JObject record = JObject::object();
  record["left"] = JObject::array({food});
  CharacterComponent* kid = Ready(MakeCharacter("Kid", record));
  ASSERT_TRUE(kid->LeftHand()->Items().ContainsKey("f1"));
  BaseComponent* f = kid->LeftHand()->Items().TryGet("f1")->get();
  EXPECT_EQ(f->jObject["abPath"], "Test/Food");
  EXPECT_EQ(f->container(), kid->LeftHand()) << "a null container id means the hand";
}

TEST_F(CharacterRecordTest, LeavingARoomSavesAndDetaches) {
  CharacterComponent* kid = Ready(MakeCharacter());
  TestPlate* chair = MakePlate("chair", {3, 0, 0});
  // Sets up both links to the chair, parent and container, because Dispose treats them
  // differently: the container is cleared while the parent link stays.
  kid->SetParent(chair);
  chair->ComeIn(kid);
  kid->Dispose(false);
  EXPECT_EQ(kid->transform()->parent(), nullptr);
  EXPECT_EQ(kid->parent(), chair) << "the object-level link stays";
  EXPECT_EQ(kid->data->parentId, "chair");
  EXPECT_EQ(kid->container(), nullptr);
  EXPECT_EQ(kid->jObject["containerId"], "chair") << "saved before the container was cleared";
  const JObject before = kid->jObject;
  // The transform has no parent any more, so further calls must not save again; doing so would
  // replace the stored containerId chair with the cleared one.
  kid->Dispose(false);
  kid->Dispose(false);
  EXPECT_EQ(kid->jObject, before) << "a character without a parent is left alone";
}

TEST_F(CharacterRecordTest, WornThingNotOnTheCharacterChangesNothing) {
  CharacterComponent* kid = Ready(MakeCharacter());
  TestObject* stray = MakeObject("stray", ComponentType::Accessory, {0, 0, 0});
  std::vector<std::string> errors;
  // The sink captures the local errors vector by reference, so it has to be removed before the
  // test returns.
  int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error) errors.emplace_back(text);
  });
  kid->CharacterToScene(stray);
  engine::Log::RemoveSink(sink);
  EXPECT_FALSE(room->allDatas.ContainsKey("stray"));
  // Asserted before errors[0] is read, since indexing an empty vector would be undefined.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("没有发现人身上有这个东西！stray"), std::string::npos);
}

}  // namespace
}  // namespace chars_test
