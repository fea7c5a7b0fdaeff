// The rooms bound to the game's own loading, sound and asset managers.
#include "RoomFixture.h"

#include "Scripts/Core/Loader/AssetBundleAsyncManager.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Model/GameRoomServices.h"

namespace rooms_test {
namespace {

using Rindle::Manager::LoadingManager;

class GameServicesTest : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    engine::Application::SetPlaying(true);
  }
  void TearDown() override {
    Rindle::Manager::AssetBundleAsyncManager::Instance()->Clear();
    RoomTest::TearDown();
    engine::Application::SetPlaying(false);
  }
};

TEST_F(GameServicesTest, TransitionEventsEnterSaveAndDisposeRooms) {
  Rindle::Seam::RoomServices::Install(std::make_shared<Rindle::Seam::GameRoomServices>());
  WriteAsset("TextAsset/DefaultInfo/Restaurant.json",
             Array({Record("R_Ground", "RoomObject", 6), Record("R_Cup", "RoomObject", 38, "R_Ground")}));
  BuildScene();
  LoadingManager* loading = LoadingManager::Instance();
  int saved = loading->onSave.Count();
  StartManager();
  // (The asset queue binds its own scene hook to the completion and destroy events too.)
  EXPECT_EQ(loading->onSave.Count(), saved + 1);
  loading->onCompleted.Invoke("Map", "Restaurant");
  engine::FrameLoop::RunFrames(20);
  EXPECT_EQ(Room("Restaurant")->allComponets.size(), 2u);
  int waiting = loading->hideViewEvent.Count();
  EXPECT_GE(waiting, 1);  // the room's music waits for the panel
  loading->onSave.Invoke("Restaurant", "Map");
  loading->onDestroy.Invoke("Restaurant", "Map");
  EXPECT_EQ(Stored("Restaurantinfo").size(), 2u);
  EXPECT_EQ(Room("Restaurant")->allComponets.size(), 0u);
  EXPECT_EQ(loading->hideViewEvent.Count(), waiting - 1);
}

}  // namespace
}  // namespace rooms_test
