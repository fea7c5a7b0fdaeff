// The scene-model manager's queries and flags.
#include "RoomFixture.h"

#include "engine/core/Transform.h"

namespace rooms_test {
namespace {

class ManagerTest : public RoomTest {};

// Both lookups fail softly on an unknown name, TranslatedIntoCN with nullopt and GetSceneModel
// with nullptr, and each leaves a log line. The log sink drops Info messages, so finding the texts
// also proves they were logged at another level.
TEST_F(ManagerTest, RoomsHaveChineseDisplayNames) {
  StartManager();
  struct Case {
    const char* room;
    const char* cn;
  } cases[] = {{"PlayGround", "操场"},     {"OfficeRoom", "办公室"}, {"MusicRoom", "音乐室"}, {"Restaurant", "餐厅"},
               {"ArtClassRoom", "美术室"}, {"ClassRoom", "教室"},     {"Laboratory", "实验室"}};
  for (auto& c : cases) EXPECT_EQ(manager->TranslatedIntoCN(c.room), std::string(c.cn));
  EXPECT_EQ(manager->TranslatedIntoCN("Map"), std::nullopt);
  EXPECT_TRUE(LoggedPart("场景名无效！！！"));
  EXPECT_EQ(manager->GetSceneModel("Map"), nullptr);
  EXPECT_TRUE(LoggedPart("没有Map这个场景"));
  std::vector<std::string> order;
  for (auto& [name, model] : manager->allScenes) order.push_back(name);
  // The whole vector is compared, so adding, dropping or moving a room in allScenes fails here.
  EXPECT_EQ(order, (std::vector<std::string>{"Restaurant", "PlayGround", "ArtClassRoom", "MusicRoom", "ClassRoom",
                                             "Laboratory", "OfficeRoom"}));
}

TEST_F(ManagerTest, FirstPlayingFlagIsSetByEnteringAndSurvivesAReset) {
  BuildScene();
  StartManager();
  EXPECT_EQ(manager->firstPlayingGame, 0);
  // HasKey shows that nothing was written at all, which is stricter than reading a value of 0.
  manager->SceneActive("Map", "Map");  // not a room
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("fpg"));
  Enter("PlayGround");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("fpg"), 1);
  Leave("PlayGround");
  manager->CleanGameData();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("fpg"), 1);
  // The old manager goes first, because StartManager builds the new one before its assignment
  // would free the old. The 1 read below can then come only from the store.
  manager.reset();
  StartManager();
  EXPECT_EQ(manager->firstPlayingGame, 1);
}

TEST_F(ManagerTest, EnteringFitsTheCamera) {
  BuildScene();
  StartManager();
  Enter("PlayGround", 2);
  engine::Camera* cam = engine::Camera::main();
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 5.4f);
  EXPECT_FLOAT_EQ(cam->transform()->localPosition().y, 0.0f);
  manager->SetBannerHight(120);
  // The size and the height both grow by 0.6. The lower edge of the view stays at 0 - 5.4 = 0.6 -
  // 6.0 = -5.4, while the upper edge rises from 5.4 to 6.6.
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 6.0f);
  EXPECT_FLOAT_EQ(cam->transform()->localPosition().y, 0.6f);
}

TEST_F(ManagerTest, DropsGoToTheBestAcceptingContainerElseTheGround) {
  WriteAsset("TextAsset/DefaultInfo/Restaurant.json",
             Array({Record("R_Ground", "RoomBox", 6), Record("R_Low", "RoomBox", 4, "R_Ground"),
                    Record("R_High", "RoomBox", 4, "R_Ground"), Record("R_Cup", "RoomObject", 38, "R_Ground")}));
  BuildScene();
  StartManager();
  Enter("Restaurant");
  SceneModel* room = Room("Restaurant");
  auto* low = dynamic_cast<RoomBox*>(room->allComponets.TryGet("R_Low")->get());
  auto* high = dynamic_cast<RoomBox*>(room->allComponets.TryGet("R_High")->get());
  BaseComponent* cup = room->allComponets.TryGet("R_Cup")->get();
  auto* ground = dynamic_cast<RoomBox*>(room->Unit()->Ground.get());
  ASSERT_NE(ground, nullptr);
  // A ground that refuses drops leaves only the two boxes as candidates, which is why
  // GetContainers returns 2 below. The ground still comes back at the end as the fallback, without
  // being asked to accept.
  ground->accepts = false;
  high->rank = 5;
  EXPECT_EQ(manager->GetContainer(cup), high);
  EXPECT_EQ(manager->GetContainers(cup).size(), 2u);
  // On equal orders the nearer range wins, the same pick the containers' own search makes.
  high->rank = 0;
  // Ranks are now equal at 0, so only position can decide. Low at z -1 beats high at z 2; once low
  // moves to z 3 the pick flips to high, which rules out a plain first-found rule.
  low->transform()->SetPosition({0, 0, -1});
  high->transform()->SetPosition({0, 0, 2});
  EXPECT_EQ(manager->GetContainer(cup), low);
  EXPECT_EQ(manager->GetContainer(cup),
            dynamic_cast<BaseComponent*>(Rindle::Component::Container::ContainerInfo::GetContainer(cup)));
  low->transform()->SetPosition({0, 0, 3});
  EXPECT_EQ(manager->GetContainer(cup), high);
  low->accepts = high->accepts = false;
  EXPECT_EQ(manager->GetContainer(cup), room->Unit()->Ground.get());
  EXPECT_TRUE(LoggedPart("未检索到任何容器!已返回该场景的地面"));
  EXPECT_EQ(manager->GetSceneModelByInstanceID("R_Cup"), room);
  EXPECT_EQ(manager->GetSceneModelByInstanceID("nowhere"), nullptr);
}

TEST_F(ManagerTest, ASecondResetWhileOneRunsIsIgnored) {
  WriteAsset("TextAsset/DefaultInfo/humanInfo.json",
             R"([{"instanceId": "小明", "name": "小明", "abFolder": "Character", "componetType": 1}])");
  Template("Character/小明", "RoomCharacter");
  StartManager();
  manager->CleanGameData();
  EXPECT_TRUE(manager->ResetWorldData);
  // Cleared so that the list holds only what the second call asks for. The flag stays true until
  // the frames below have run, and the single character afterwards shows that nothing was created
  // twice.
  services->prefabRequests.clear();
  manager->CleanGameData();
  EXPECT_TRUE(services->prefabRequests.empty());
  engine::FrameLoop::RunFrames(3);
  EXPECT_FALSE(manager->ResetWorldData);
  EXPECT_EQ(manager->AllHuman.size(), 1u);
}

TEST_F(ManagerTest, OutfitAnchorsAreReadByName) {
  WriteAsset("TextAsset/DefaultInfo/ClothesInfo.json", R"([{"name": "校服", "lefthandX": 1, "lefthandY": 2,
    "lefthandZ": 3, "righthandX": 4, "righthandY": 5, "righthandZ": 6, "leftlegX": 7, "leftlegY": 8, "leftlegZ": 9,
    "rightlegX": 10, "rightlegY": 11, "rightlegZ": 12, "bodyX": 13, "bodyY": 14, "bodyZ": 15}])");
  StartManager();
  auto* info = manager->AllClothes().TryGet("校服");
  ASSERT_NE(info, nullptr);
  // The fifteen numbers in the outfit differ, so one axis from each of three anchors is enough to
  // expose a swapped key: 3 is lefthandZ, 10 is rightlegX and 14 is bodyY.
  EXPECT_EQ(info->leftHand.z, 3.0f);
  EXPECT_EQ(info->rightLeg.x, 10.0f);
  EXPECT_EQ(info->body.y, 14.0f);
}

}  // namespace
}  // namespace rooms_test
