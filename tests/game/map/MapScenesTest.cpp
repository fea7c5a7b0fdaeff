// The shipped start-up title and map scenes load cleanly and hold what their controllers find.
#include "Scripts/Manager/SceneFlowRegistration.h"
#include "Scripts/Map/Map.h"
#include "Scripts/Map/MapNav.h"
#include "Scripts/View/GameList.h"
#include "Scripts/View/GameStart.h"
#include "Scripts/View/MiniGameS.h"
#include "Scripts/View/RoomList.h"
#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"
#include "game/map/MapFixture.h"

namespace map_test {

using Rindle::Map::MapNav;

// Loads the real scenes with the drawing, animation, audio, particle and physics modules on. The
// hooks do nothing, because these tests look at the scene's objects and at the log, not at the
// calls made. A scene must be loaded before its controller is constructed, since the controller
// looks up its objects there.
class MapScenesTest : public MapFixture {
 protected:
  MapScenesTest() : MapFixture(kScenes) {}
  void SetUp() override {
    MapFixture::SetUp();
    MapNav::Reset();
    MapNav::testBook = &book;
    MapNav::LoadingScene = [](const std::string&, bool) {};
    MapNav::LoadingFinish = [] {};
    MapNav::PlayBGM = [](const std::string&) {};
    MapNav::StopBGM = [] {};
    MapNav::PauseBGM = [] {};
    // Stays "Start" even after Load("Map"); the active scene's name is checked through
    // SceneManager instead.
    MapNav::NowScene = [] { return std::string("Start"); };
    MapNav::CreateViewStack = [](engine::Canvas*, const std::string&) {};
    // The listener is dropped, so no scene change reaches the hub through it and the map test
    // disposes the hub itself.
    MapNav::AddOnDestroy = [](Rindle::Map::SceneListener) { return 0; };
    MapNav::AddOnCompleted = [](Rindle::Map::SceneListener) { return 0; };
    MapNav::RemoveOnDestroy = [](int) {};
    MapNav::RemoveOnCompleted = [](int) {};
  }
  void TearDown() override {
    MapNav::Reset();
    MapFixture::TearDown();
  }
  // Runs two frames before checking the name, so that the load has taken effect when a controller
  // is built.
  void Load(const char* scene) {
    engine::SceneManager::LoadScene(scene);
    Run(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), scene);
  }

  // The warnings and errors logged so far.
  std::vector<std::string> Problems() const { return log.Texts(engine::LogLevel::Warning); }

  MapNav::Book book;
};

TEST_F(MapScenesTest, TitleSceneHasWhatItsControllerFinds) {
  Load("Start");
  auto title = std::make_shared<Rindle::View::GameStart>();
  EXPECT_TRUE(title->m_SchoolBus);
  EXPECT_TRUE(title->m_TitleSr && title->m_TitleSr->sprite());
  EXPECT_TRUE(title->m_PlayBtn);
  EXPECT_TRUE(title->m_Target && title->m_CanvasTf && title->cat && title->monkey);
  // The title's bus needs these three animations by name in its armature data.
  for (const char* a : {"kai1", "kai3", "kai4"}) EXPECT_TRUE(title->m_SchoolBus->animation().HasAnimation(a)) << a;
  title->m_PlayBtn->onClick.Invoke();
  Seconds(3);
  // The 0.01 allows for a bus that stops a hair short of its target after the 3 s drive.
  EXPECT_GT(title->m_SchoolBus->transform()->position().x, title->busTargetX() - 0.01f);
  // The analytics line and the bus's own error-log line are the game's; nothing else.
  for (const auto& p : Problems())
    if (p.find("开始位置") == std::string::npos && p != "校车注册动画回调") ADD_FAILURE() << p;
}

TEST_F(MapScenesTest, MapSceneBuildsItsHub) {
  Load("Map");
  auto* mapObject = engine::GameObject::Find("map");
  ASSERT_NE(mapObject, nullptr);
  // A local object, so it is gone before TearDown resets the hooks and takes the world down.
  Rindle::Map::Map hub(mapObject->transform());
  EXPECT_EQ(hub.buttons.size(), 7u);
  EXPECT_EQ(LineArea::Horizontals.size(), 2u);
  EXPECT_EQ(LineArea::Verticals.size(), 2u);
  for (LineArea* a : LineArea::AllAreas) EXPECT_FALSE(a->m_ContactPoints.empty()) << a->name;
  EXPECT_EQ(hub.m_npcs.size(), 3u);
  // Unlike the hand-built scene, where "cat" stands still, every walker here must have a name that
  // gives it a road.
  for (auto& n : hub.m_npcs) EXPECT_NE(n->curArea, nullptr) << n->name();
  EXPECT_EQ(hub.m_fnpcs.size(), 1u);
  EXPECT_TRUE(hub.m_ReCover);
  EXPECT_TRUE(hub.progressBar);
  ASSERT_TRUE(hub.mapCam);
  // Walkers sort by their height on screen.
  EXPECT_EQ(hub.mapCam->transparencySortMode(), engine::TransparencySortMode::CustomAxis);
  EXPECT_EQ(hub.mapCam->transparencySortAxis(), engine::Vector3(0, 1, 0));
  auto* rooms = engine::Object::FindObjectOfType<Rindle::View::RoomList>();
  ASSERT_NE(rooms, nullptr);
  EXPECT_EQ(rooms->count(), 9);
  // The two name lists must be as long as the card count, nine, which is two more than the seven
  // room spots on the map.
  EXPECT_EQ(rooms->roomNames.size(), 9u);
  EXPECT_EQ(rooms->roomname_EN.size(), 9u);
  EXPECT_TRUE(rooms->games && rooms->backRec && rooms->tuijianItem && rooms->CloseBtn && rooms->OpenStart);
  EXPECT_EQ(rooms->tuijianItem->childCount(), 3);
  Seconds(20);  // walkers walk, the carousel spins
  // Disposed before the log is read, so warnings from the 20 s of walking and from the disposal
  // both fail the test. No message is excepted here, unlike in the title test.
  hub.Dispose();
  for (const auto& p : Problems()) ADD_FAILURE() << p;
}

}  // namespace map_test
