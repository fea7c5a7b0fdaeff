// A room read from its records, built when entered, written back when left, and reset.
#include "RoomFixture.h"

#include "engine/core/Transform.h"

namespace rooms_test {
namespace {

// Takes a room from the records in an asset file to live objects and back to stored text. Records
// are written as JSON first, because the manager reads them some time after it starts. Entering a
// room turns its records into components and fills the live tables. Leaving writes records,
// character data and a header to PlayerPrefs and empties those tables, so a second start can be
// compared with the first. The tests look at both sides, the stored text and the model's tables in
// memory, since a reset treats the two differently.
class RoomModelTest : public RoomTest {
 protected:
  // Ground, a cup on the ground, a shelf (drop target) and a plate on the shelf.
  void WriteRestaurant() {
    // The order of the array matters: tests that read the stored text find the cup at index 1 and
    // the plate at index 3. The plate names the shelf twice, as its parent and as its container,
    // and the two links are checked separately after entering.
    JObject ground = Record("R_Ground", "RoomObject", 6);
    ground["localPositionY"] = -3.5;
    JObject cup = Record("R_Cup", "RoomObject", 38, "R_Ground");
    cup["localPositionX"] = 1.5;
    cup["localScale"] = 2.0;
    JObject shelf = Record("R_Shelf", "RoomBox", 4, "R_Ground");
    JObject plate = Record("R_Plate", "RoomObject", 39, "R_Shelf");
    plate["containerId"] = "R_Shelf";
    WriteAsset("TextAsset/DefaultInfo/Restaurant.json", Array({ground, cup, shelf, plate}));
  }
  // Gives null for an id that is not in the live table, which is so for every id once the room has
  // been left. Several tests use the result without a check, so call it between Enter and Leave.
  BaseComponent* Live(const std::string& room, const std::string& id) {
    auto* ref = Room(room)->allComponets.TryGet(id);
    return ref ? ref->get() : nullptr;
  }
};

// The manager is made by hand here so that the tables can be examined before the delay is over.
// The read has to fall after frame 30 and no later than frame 70.
TEST_F(RoomModelTest, DefaultsArriveOneSecondAfterStartUp) {
  WriteRestaurant();
  manager = std::make_unique<SceneModelManager>();
  manager->Init();
  engine::FrameLoop::RunFrames(30);
  EXPECT_EQ(Room("Restaurant")->allJObjectDatas.size(), 0u);
  engine::FrameLoop::RunFrames(40);
  EXPECT_EQ(Room("Restaurant")->allJObjectDatas.size(), 4u);
  EXPECT_TRUE(Room("Restaurant")->info.isInit);
  // Never left, so nothing is stored yet.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("DefaultInfo/RestaurantScene"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Restaurantinfo"));
}

// Four records share two templates, which separates what is counted per record from what is
// counted per template: four components, but two prefab requests.
TEST_F(RoomModelTest, EnteringBuildsPlacesAndEndsTheLoadingOnce) {
  WriteRestaurant();
  BuildScene();
  StartManager();
  Enter("Restaurant");
  SceneModel* room = Room("Restaurant");
  // One request per distinct template.
  EXPECT_EQ(services->prefabRequests, (std::vector<std::string>{"Prefabs/RoomObject.prefab", "Prefabs/RoomBox.prefab"}));
  ASSERT_EQ(room->allComponets.size(), 4u);
  BaseComponent* ground = Live("Restaurant", "R_Ground");
  BaseComponent* cup = Live("Restaurant", "R_Cup");
  auto* shelf = dynamic_cast<RoomBox*>(Live("Restaurant", "R_Shelf"));
  BaseComponent* plate = Live("Restaurant", "R_Plate");
  // The cast yields null both for a missing shelf and for one of another type, so this one check
  // covers both before the pointers are used.
  ASSERT_TRUE(ground && cup && shelf && plate);
  EXPECT_EQ(room->Unit()->Ground.get(), ground);
  EXPECT_EQ(ground->transform()->localPosition().y, -3.5f);
  EXPECT_EQ(cup->transform()->parent(), ground->transform());
  EXPECT_EQ(cup->transform()->localPosition().x, 1.5f);
  EXPECT_EQ(cup->transform()->localScale().x, 2.0f);
  EXPECT_EQ(plate->transform()->parent(), shelf->transform());
  // The link runs both ways: the plate knows its container, and the shelf's table holds the plate
  // under its id.
  EXPECT_EQ(plate->container(), shelf);
  EXPECT_EQ(shelf->table.Count(), 1u);
  EXPECT_EQ(shelf->table.Entries()[0].first, "R_Plate");
  EXPECT_EQ(shelf->table.Entries()[0].second.get(), plate);
  EXPECT_EQ(room->containers.size(), 1u);
  EXPECT_EQ(cup->gameObject()->name(), "objR_Cup");
  EXPECT_EQ(services->finished, 1);
  EXPECT_TRUE(services->Called("RoomEvent:Restaurant"));
  // The count matches the four records, not the two templates requested.
  EXPECT_TRUE(services->Called("SetABCount:4"));
  EXPECT_TRUE(services->Called("LogEvent:Restaurant"));
  EXPECT_EQ(room->info.playCount, 1);
}

TEST_F(RoomModelTest, LeavingStoresRecordsPlacementsAndHeader) {
  WriteRestaurant();
  BuildScene();
  StartManager();
  Enter("Restaurant");
  // The cup moves from its default x of 1.5 to 3 and the camera is put at x 4, so values found
  // later can only come from what leaving stored.
  Live("Restaurant", "R_Cup")->SetLocalPosition({3, 1, 0});
  Room("Restaurant")->Unit()->MainCamera()->transform()->SetLocalPosition({4, 0, -10});
  Leave("Restaurant");

  JObject records = Stored("Restaurantinfo");
  ASSERT_TRUE(records.is_array());
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[1]["instanceId"], "R_Cup");
  EXPECT_EQ(records[1]["localPositionX"], 3.0);
  EXPECT_EQ(records[3]["containerId"], "R_Shelf");
  EXPECT_EQ(engine::PlayerPrefs::GetString("humanRestaurantinfo"), engine::PlayerPrefs::GetString("humaninfo"));
  // Two missing keys could also compare equal, so the comparison above means something only
  // together with this check.
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("humaninfo"));
  EXPECT_EQ(Stored("DefaultInfo/RestaurantScene"),
            JObject::parse(R"({"isInit": true, "camLX": 4.0, "camLY": 0.0, "camLZ": -10.0, "pc": 1})"));
  // The stored text is the indented rendering.
  EXPECT_EQ(engine::PlayerPrefs::GetString("Restaurantinfo"), records.dump(2));
  // The live tables are emptied; the records stay.
  EXPECT_EQ(Room("Restaurant")->allComponets.size(), 0u);
  EXPECT_EQ(Room("Restaurant")->allJObjectDatas.size(), 4u);
  EXPECT_EQ(Room("Restaurant")->allDatas.size(), 4u);
  EXPECT_TRUE(services->Called("StopAll"));
  EXPECT_TRUE(services->Called("UnLoad:Restaurant"));
  EXPECT_TRUE(services->Called("EndTimeEvent:Restaurant"));

  // The next start reads the stored records, not the defaults.
  manager.reset();
  // The defaults are not written again. The stored text has to outlast this call, as the 3.0
  // expected below for the cup differs from the default 1.5.
  ResetAll();
  BuildScene();
  StartManager();
  EXPECT_EQ(Room("Restaurant")->info.CamLoPos().x, 4.0f);
  EXPECT_EQ(Room("Restaurant")->allJObjectDatas.TryGet("R_Cup")->at("localPositionX"), 3.0);
  Enter("Restaurant");
  EXPECT_EQ(Live("Restaurant", "R_Cup")->transform()->localPosition().x, 3.0f);
  EXPECT_EQ(Room("Restaurant")->Unit()->MainCamera()->transform()->localPosition().x, 4.0f);
  // The count goes on from the stored header: 1 from the first run plus this entry.
  EXPECT_EQ(Room("Restaurant")->info.playCount, 2);
}

TEST_F(RoomModelTest, ResetDeletesTheStoredRoomAndRereadsTheDefaults) {
  WriteRestaurant();
  BuildScene();
  StartManager();
  Enter("Restaurant");
  Live("Restaurant", "R_Cup")->SetLocalPosition({3, 1, 0});
  Room("Restaurant")->Unit()->MainCamera()->transform()->SetLocalPosition({4, 0, -10});
  Leave("Restaurant");
  // Called after leaving, because leaving is what writes the keys that must now be gone.
  manager->CleanGameData();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Restaurantinfo"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("humanRestaurantinfo"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("humaninfo"));
  JObject header = Stored("DefaultInfo/RestaurantScene");
  // The play count survives the reset: pc is still 1, while the camera goes back to 0, 0, -10.
  EXPECT_EQ(header, JObject::parse(R"({"isInit": false, "camLX": 0, "camLY": 0, "camLZ": -10, "pc": 1})"));
  // JSON equality treats 0 and 0.0 as the same number, so the comparison above cannot tell them
  // apart. This line pins the stored form to an integer.
  EXPECT_TRUE(header["camLX"].is_number_integer());
  SceneModel* room = Room("Restaurant");
  EXPECT_TRUE(room->info.isInit);  // in memory
  EXPECT_EQ(room->info.CamLoPos().x, 4.0f);  // the camera keeps its place for this run
  // Unlike the camera, the records in memory are replaced at once: the cup is back at 1.5 from the
  // moved 3.
  EXPECT_EQ(room->allJObjectDatas.TryGet("R_Cup")->at("localPositionX"), 1.5);
  // Every room initialised in memory gets the reset header, entered or not.
  EXPECT_EQ(Stored("DefaultInfo/PlayGroundScene")["isInit"], false);
}

// A record without a path gets folder plus name: "Common/" and "Cup" give "Common/Cup". With an
// empty folder the room's name stands in, giving "Restaurant/Cup". The third record brings its
// path along and shares it with the first, so three records need two templates.
TEST_F(RoomModelTest, MissingAbPathsAreDerivedAndStoredIntoTheRecord) {
  JObject common = Record("R_a", "");
  common["abFolder"] = "Common/";
  common["name"] = "Cup";
  JObject local = Record("R_b", "");
  local["abFolder"] = "";
  local["name"] = "Cup";
  JObject same = Record("R_c", "Common/Cup");
  WriteAsset("TextAsset/DefaultInfo/Restaurant.json", Array({common, local, same}));
  Template("Common/Cup", "RoomObject");
  Template("Restaurant/Cup", "RoomObject");
  BuildScene();
  StartManager();
  Enter("Restaurant");
  SceneModel* room = Room("Restaurant");
  EXPECT_EQ(room->abNames, (std::vector<std::string>{"Common/Cup", "Restaurant/Cup"}));
  EXPECT_EQ(room->allJObjectDatas.TryGet("R_a")->at("abPath"), "Common/Cup");
  EXPECT_EQ(room->allJObjectDatas.TryGet("R_b")->at("abPath"), "Restaurant/Cup");
  EXPECT_EQ(services->prefabRequests.size(), 2u);
  EXPECT_EQ(room->allComponets.size(), 3u);
}

// Empty elements stand at the start and at the end, so neither place may stop the reading or add
// an entry.
TEST_F(RoomModelTest, EmptyElementsAreSkipped) {
  WriteAsset("TextAsset/DefaultInfo/Restaurant.json",
             "[{}, " + Record("R_Ground", "RoomObject", 6).dump() + ", {}]");
  StartManager();
  EXPECT_EQ(Room("Restaurant")->allJObjectDatas.size(), 1u);
}

TEST_F(RoomModelTest, CharactersGoToTheDrawerOrTheirPlace) {
  WriteAsset("TextAsset/DefaultInfo/humanInfo.json", R"([
    {"instanceId": "小明", "name": "小明", "abFolder": "Character", "componetType": 1},
    {"instanceId": "小红", "name": "小红", "abFolder": "Character", "componetType": 1}])");
  // The folder in these records has no closing slash, unlike "Common/" in the test above, yet the
  // template path has one between folder and name.
  Template("Character/小明", "RoomCharacter");
  Template("Character/小红", "RoomCharacter");
  JObject chair = Record("R_Chair", "RoomBox", 17);
  WriteAsset("TextAsset/DefaultInfo/Restaurant.json", Array({Record("R_Ground", "RoomObject", 6), chair}));
  // 小红 sits on the chair; 小明 has no placement in this room.
  WriteAsset("TextAsset/DefaultInfo/human_Restaurant_SceneInfo.json", R"([
    {"instanceId": "小红", "parentId": "R_Chair", "containerId": "R_Chair", "localPositionX": 0.5,
     "localPositionY": 1, "localPositionZ": 0, "onScroll": false, "localScale": 0.8, "humanState": 1}])");
  BuildScene();
  StartManager();
  // Both characters are listed before a room is entered, in the order of their file.
  ASSERT_EQ(manager->AllHuman.size(), 2u);
  EXPECT_EQ(manager->AllHuman.Entries()[0].first, "小明");
  EXPECT_FALSE(manager->ResetWorldData);
  Enter("Restaurant");
  auto* ming = dynamic_cast<RoomCharacter*>(manager->AllHuman.TryGet("小明")->get());
  auto* hong = dynamic_cast<RoomCharacter*>(manager->AllHuman.TryGet("小红")->get());
  auto* seat = dynamic_cast<RoomBox*>(Live("Restaurant", "R_Chair"));
  ASSERT_TRUE(ming && hong && seat);
  EXPECT_TRUE(ming->gameObject()->activeSelf());
  // With no placement to follow, she is marked as being on the scroll and hangs under the
  // character root.
  EXPECT_TRUE(ming->data->onScroll);
  EXPECT_EQ(ming->transform()->parent(), Room("Restaurant")->Unit()->CharacterRootTransform());
  EXPECT_EQ(hong->transform()->parent(), seat->transform());
  // Parented as an object: the seat lists her among its children and her record names it.
  EXPECT_EQ(hong->parent(), seat);
  EXPECT_EQ(hong->data->parentId, "R_Chair");
  ASSERT_EQ(seat->children.size(), 1u);
  EXPECT_EQ(seat->children[0].get(), hong);
  EXPECT_EQ(hong->container(), seat);
  EXPECT_TRUE(seat->table.empty());  // the chair's items are not changed by placing
  EXPECT_EQ(hong->transform()->localPosition().x, 0.5f);
  // The posture is the humanState of her placement, and it is applied exactly once.
  EXPECT_EQ(hong->postures, (std::vector<int>{1}));

  Leave("Restaurant");
  // Characters outlive the room, unlike its objects: they are put away and deactivated, so this
  // pointer still holds after leaving.
  EXPECT_EQ(ming->stowed, 1);
  EXPECT_FALSE(ming->gameObject()->activeSelf());
  JObject humans = Stored("humaninfo");
  ASSERT_EQ(humans.size(), 2u);
  EXPECT_EQ(humans[0]["instanceId"], "小明");
  // The placement file named one character. After leaving there are two entries, so the one in the
  // drawer has gained a placement too.
  EXPECT_EQ(Room("Restaurant")->humanSceneDatas.size(), 2u);
}

// The first argument is the scene being left. The map is not a room with records, so neither the
// shared character data nor the target room may be written.
TEST_F(RoomModelTest, LeavingTheMapForARoomSavesNothing) {
  WriteRestaurant();
  BuildScene();
  StartManager();
  manager->SaveScene("Map", "Restaurant");
  manager->DestoyScene("Map", "Restaurant");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("humaninfo"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Restaurantinfo"));
}

}  // namespace
}  // namespace rooms_test
