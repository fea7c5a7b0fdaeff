// Rooms that cannot be built as recorded still load, save what they could not build, and are
// not wiped when left early.
#include "RoomFixture.h"

#include "engine/core/Transform.h"

namespace rooms_test {
namespace {

class RoomFaultTest : public RoomTest {
 protected:
  void WriteRoom(const std::vector<JObject>& records) {
    WriteAsset("TextAsset/DefaultInfo/Restaurant.json", Array(records));
  }
  // Ids come back in stored order, so comparing the result checks the order of saving as well as
  // the content.
  std::vector<std::string> StoredIds() {
    std::vector<std::string> ids;
    for (auto& r : Stored("Restaurantinfo")) ids.push_back(r["instanceId"]);
    return ids;
  }
};

// Records that make no live object: the loading still ends, and the record is saved back.
TEST_F(RoomFaultTest, UnbuildableRecordsNeitherHoldTheLoadingNorVanish) {
  struct Case {
    const char* what;
    std::function<JObject()> record;
  } cases[] = {
      {"template missing", [] { return Record("R_Ghost", "Nope/Ghost"); }},
      {"template without behaviour", [] { return Record("R_Ghost", "Empty"); }},
      {"record of the wrong type", [] {
         JObject r = Record("R_Ghost", "RoomObject");
         r["prefabId"] = "seven";
         return r;
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh world by hand. The framework has already run SetUp once and will run
    // TearDown once more after the body, so the calls must be in this order to stay paired.
    TearDown();
    SetUp();
    // The bad record sits between two good ones, so the test also shows that building goes on past
    // it.
    WriteRoom({Record("R_Ground", "RoomObject", 6), c.record(), Record("R_Cup", "RoomObject", 38, "R_Ground")});
    BuildScene();
    StartManager();
    Enter("Restaurant");
    SceneModel* room = Room("Restaurant");
    EXPECT_EQ(room->allComponets.size(), 2u);
    // The unbuildable record is left out of the count. If it were waited for, the loading would
    // never finish, since no object exists that could report.
    EXPECT_EQ(room->m_CreatorCount, 2);
    EXPECT_EQ(services->finished, 1);
    EXPECT_TRUE(room->UnbuiltKeys().count("R_Ghost"));
    EXPECT_TRUE(services->Called("RoomEvent:Restaurant"));
    Leave("Restaurant");
    // The ghost was second in the file but is saved last: live objects are written first, then the
    // records that could not be built.
    EXPECT_EQ(StoredIds(), (std::vector<std::string>{"R_Ground", "R_Cup", "R_Ghost"}));
    EXPECT_EQ(room->allJObjectDatas.size(), 3u);
  }
}

TEST_F(RoomFaultTest, ObjectsThatCannotReportDoNotHoldTheLoading) {
  // The object is created inactive, so it gets no first frame in which to report its assets.
  WriteAsset("Prefabs/Inactive.prefab", R"({"name": "T", "active": false, "components": [{"type": "RoomObject"}]})");
  WriteRoom({Record("R_Ground", "RoomObject", 6), Record("R_Hidden", "Inactive", 0, "R_Ground"),
             Record("R_Doomed", "RoomObject", 0, "R_Ground")});
  BuildScene();
  StartManager();
  // The hook has to be set before Enter, because it runs during the entering. By then R_Doomed is
  // already listed in allComponets, which the lookup relies on.
  Room("Restaurant")->onShow = [this] {
    // Destroyed before its first frame, so before its assets could report.
    engine::Object::Destroy(Room("Restaurant")->allComponets.TryGet("R_Doomed")->get()->gameObject());
  };
  Enter("Restaurant");
  EXPECT_EQ(Room("Restaurant")->m_CreatorCount, 2);
  // Exactly one finish: objects that cannot report must neither block the end of the loading nor
  // trigger it again.
  EXPECT_EQ(services->finished, 1);
  EXPECT_TRUE(LoggedPart("R_Hidden is inactive"));
}

TEST_F(RoomFaultTest, StoredRecordsAreReadOneByOne) {
  // A header that says the room was saved, and a stored array with bad elements among good ones.
  engine::PlayerPrefs::SetString("DefaultInfo/RestaurantScene", R"({"isInit": true, "camLX": 0, "camLY": 0, "camLZ": -10, "pc": 3})");
  JObject noId = Record("", "RoomObject");
  // Five elements, of which two survive: the number 5 and the string are not objects, and the
  // third reject is an object whose instanceId is empty.
  std::string text = "[" + Record("R_Ground", "RoomObject", 6).dump() + ", 5, \"text\", " + noId.dump() + ", " +
                     Record("R_Cup", "RoomObject", 38, "R_Ground").dump() + "]";
  engine::PlayerPrefs::SetString("Restaurantinfo", text);
  // This text fails to parse as a whole. The failure is logged with its key and must not cost the
  // room the records read from the other key.
  engine::PlayerPrefs::SetString("humanRestaurantinfo", "not json");
  BuildScene();
  StartManager();
  SceneModel* room = Room("Restaurant");
  EXPECT_EQ(room->info.playCount, 3);
  EXPECT_EQ(room->allJObjectDatas.size(), 2u);
  EXPECT_TRUE(LoggedPart("record skipped, not an object"));
  EXPECT_TRUE(LoggedPart("record skipped, no instanceId"));
  EXPECT_TRUE(LoggedPart("humanRestaurantinfo"));
  Enter("Restaurant");
  EXPECT_EQ(room->allComponets.size(), 2u);
  EXPECT_EQ(services->finished, 1);
}

TEST_F(RoomFaultTest, AStoredTextThatIsNotAnArrayBuildsAnEmptyRoom) {
  engine::PlayerPrefs::SetString("DefaultInfo/RestaurantScene", R"({"isInit": true})");
  engine::PlayerPrefs::SetString("Restaurantinfo", "{oops");
  BuildScene();
  StartManager();
  Enter("Restaurant");
  EXPECT_EQ(Room("Restaurant")->allComponets.size(), 0u);
  // A room without objects still announces itself, so whoever waits for the room event is not left
  // hanging.
  EXPECT_TRUE(services->Called("RoomEvent:Restaurant"));
}

TEST_F(RoomFaultTest, AnEmptyRoomIsBuiltAtOnce) {
  struct Case {
    bool soundTable;
    // Without a sound table nothing is left to wait for, so the loading ends inside SceneActive.
    // With one, the count stays at 0 until the sound batch reports.
    int finishedAtOnce;
  } cases[] = {{false, 1}, {true, 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.soundTable);
    TearDown();
    SetUp();
    services->soundTables = c.soundTable;
    BuildScene();
    StartManager();
    // Called directly and not through Enter, because Enter runs frames and would hide whether the
    // room was built within the call itself.
    manager->SceneActive("Map", "OfficeRoom");  // no records at all
    SceneModel* room = Room("OfficeRoom");
    EXPECT_TRUE(room->IsBuilt());
    EXPECT_TRUE(services->Called("RoomEvent:OfficeRoom"));
    EXPECT_EQ(services->finished, c.finishedAtOnce);
    // The sound batch reporting ends the loading of a room with sounds.
    services->soundCompleted.Invoke();
    // At least one and not exactly one, since the case without a sound table had already finished
    // before the sounds reported.
    EXPECT_GE(services->finished, 1);
  }
}

TEST_F(RoomFaultTest, ARoomLeftBeforeItWasBuiltKeepsItsRecordsAndHeader) {
  WriteRoom({Record("R_Ground", "RoomObject", 6), Record("R_Cup", "RoomBox", 38, "R_Ground")});
  BuildScene();
  StartManager();
  // Enter would run 20 frames and complete the room. One frame answers one template, which leaves
  // the second record unbuilt.
  manager->SceneActive("Map", "Restaurant");
  engine::FrameLoop::RunFrame();  // the first template only
  ASSERT_FALSE(Room("Restaurant")->IsBuilt());
  Leave("Restaurant");
  // Saving now would store a room holding only part of its objects. Neither the records nor the
  // header may be written, so the next visit starts again from the default file.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Restaurantinfo"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("DefaultInfo/RestaurantScene"));
  EXPECT_EQ(Room("Restaurant")->allJObjectDatas.size(), 2u);
  // The late answer of the left visit builds nothing.
  engine::FrameLoop::RunFrames(10);
  EXPECT_EQ(Room("Restaurant")->allComponets.size(), 0u);
  EXPECT_FALSE(services->Called("RoomEvent:Restaurant"));
  // Entered again, it builds in full and saves.
  Enter("Restaurant");
  EXPECT_EQ(Room("Restaurant")->allComponets.size(), 2u);
  Leave("Restaurant");
  EXPECT_EQ(StoredIds(), (std::vector<std::string>{"R_Ground", "R_Cup"}));
}

TEST_F(RoomFaultTest, ARecordMovesHomeToItsOneRoom) {
  StartManager();
  struct Case {
    const char* id;
    const char* sceneName;
    std::vector<std::string> rooms;
  } cases[] = {
      {"ArtClassRoom_画笔_9", nullptr, {"ArtClassRoom"}},
      {"ClassRoom_书_2", nullptr, {"ClassRoom"}},
      {"Clone_ArtClassRoom_ClassRoom_1", nullptr, {"ArtClassRoom"}},
      {"Laboratory_种子_Clone3", "Laboratory", {"Laboratory"}},
      {"纸张_Clone4", "OfficeRoom", {"OfficeRoom"}},
      {"Unknown_1", nullptr, {}},
  };
  for (auto& c : cases) {
    JObject r = Record(c.id, "RoomObject");
    // Where this stays unset, the room must come from the id alone. "ClassRoom" is also part of
    // "ArtClassRoom", so a simple substring search would file the first record under both. The id
    // with "纸张" names no room and depends on sceneName; the last has neither and goes nowhere.
    if (c.sceneName) r["sceneName"] = c.sceneName;
    manager->MoveDataToStartScene(r);
    std::vector<std::string> holders;
    // All rooms are searched, not just the expected one, so a record filed twice is caught.
    for (const char* room : SceneModelManager::ALLSCENENAME)
      if (Room(room)->allJObjectDatas.ContainsKey(c.id)) holders.push_back(room);
    EXPECT_EQ(holders, c.rooms) << c.id;
    for (auto& room : c.rooms) EXPECT_TRUE(Room(room)->Unit()->needSave) << c.id;
  }
  EXPECT_FALSE(Room("Restaurant")->Unit()->needSave);
  // A record already present is not replaced.
  JObject again = Record("ClassRoom_书_2", "Other");
  // The same id arrives again, this time as text and with a different abPath. The first record
  // wins, so the path stays "RoomObject".
  manager->MoveDataToStartScene(again.dump());
  EXPECT_EQ(Room("ClassRoom")->allJObjectDatas.TryGet("ClassRoom_书_2")->at("abPath"), "RoomObject");
  manager->MoveDataToStartScene(std::string("{broken json"));
  EXPECT_TRUE(LoggedPart("移动数据时出现问题！"));
}

TEST_F(RoomFaultTest, AMovedRecordIsStoredAtTheNextEntering) {
  WriteRoom({Record("R_Ground", "RoomObject", 6)});
  BuildScene();
  StartManager();
  manager->MoveDataToStartScene(Record("Restaurant_Toy_Clone1", "RoomObject", 0, "R_Ground"));
  // No frame runs between this call and the check, so the moved record is stored during the
  // entering itself, before its object could be built. It is appended after the ground, at index
  // 1.
  manager->SceneActive("Map", "Restaurant");
  JObject stored = Stored("Restaurantinfo");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1]["instanceId"], "Restaurant_Toy_Clone1");
}

class LostCharacterTest : public RoomFaultTest {
 protected:
  void SetUp() override {
    RoomFaultTest::SetUp();
    WriteAsset("TextAsset/DefaultInfo/humanInfo.json", R"([
      {"instanceId": "小明", "name": "小明", "abFolder": "Character", "componetType": 1},
      {"instanceId": "小红", "name": "小红", "abFolder": "Character", "componetType": 1}])");
    Template("Character/小明", "RoomCharacter");
    Template("Character/小红", "RoomCharacter");
    WriteRoom({Record("R_Ground", "RoomObject", 6)});
    BuildScene();
    StartManager();
    ASSERT_EQ(manager->AllHuman.size(), 2u);
    // Destroyed behind the manager's back and at once, so each test starts with a roster entry
    // whose object is gone. The size check above guards the lookup, which would otherwise
    // dereference nothing.
    engine::Object::DestroyImmediate(manager->AllHuman.TryGet("小明")->get()->gameObject());
  }
};

TEST_F(LostCharacterTest, IsRecreatedInItsPlaceBeforeTheRoomIsBuilt) {
  Enter("Restaurant");
  ASSERT_EQ(manager->AllHuman.size(), 2u);
  // Index 0 shows that the new character takes over the old entry; removing and adding it again
  // would have put it behind "小红".
  EXPECT_EQ(manager->AllHuman.Entries()[0].first, "小明");
  EXPECT_TRUE(manager->AllHuman.TryGet("小明")->get());
  EXPECT_TRUE(LoggedPart("小明已经丢失！"));
  // The ground's template is the last one requested, so the character was asked for before the
  // room's own objects.
  EXPECT_EQ(services->prefabRequests.back(), "Prefabs/RoomObject.prefab");
  EXPECT_TRUE(services->Called("RoomEvent:Restaurant"));
}

TEST_F(LostCharacterTest, ThatCannotBeRecreatedIsDroppedAndTheRoomStillOpens) {
  struct Case {
    const char* what;
    std::function<void(LostCharacterTest&)> breakIt;
  } cases[] = {
      {"not in the roster", [](LostCharacterTest& t) {
         engine::PlayerPrefs::SetString("humaninfo", R"([{"instanceId": "小红", "name": "小红", "abFolder": "Character"}])");
       }},
      {"roster unreadable", [](LostCharacterTest& t) { engine::PlayerPrefs::SetString("humaninfo", "{{"); }},
      {"no template", [](LostCharacterTest& t) {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    std::filesystem::remove(engine::Resources::ResourcesRoot() / "Prefabs/Character/小明.prefab");
    // SetUp has already loaded this template, so deleting the file is not enough: a cached copy
    // could still be used to recreate the character.
    engine::Resources::ClearCache();
    // The template is gone in all three cases. The first two also damage the stored roster, and
    // the last adds nothing.
    c.breakIt(*this);
    Enter("Restaurant");
    EXPECT_EQ(manager->AllHuman.size(), 1u);
    // The record goes together with the object, so the two tables stay the same size.
    EXPECT_EQ(manager->AllHumanDatas().size(), 1u);
    EXPECT_TRUE(LoggedPart("严重错误：尝试创建失败！"));
    EXPECT_EQ(manager->ActiveSceneModel(), Room("Restaurant"));
    EXPECT_TRUE(services->Called("RoomEvent:Restaurant"));
  }
}

}  // namespace
}  // namespace rooms_test
