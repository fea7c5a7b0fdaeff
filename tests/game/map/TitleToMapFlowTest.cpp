// The title to the map and back through the real managers: the loading manager's transition
// disposes the title controller, its completion builds the map hub, and Home returns to a new
// title controller.
#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SceneFlowRegistration.h"
#include "Scripts/Map/Map.h"
#include "Scripts/Map/MapNav.h"
#include "Scripts/View/GameStart.h"
#include "Scripts/View/GameStartAnim.h"
#include "Scripts/View/MiniGameS.h"
#include "Scripts/View/RoomList.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"
#include "game/map/MapFixture.h"

namespace map_test {

using Rindle::Manager::DownLoadManager;
using Rindle::Manager::LoadingManager;
using Rindle::Map::MapNav;

class TitleToMapFlowTest : public MapFixture {
 protected:
  TitleToMapFlowTest() : MapFixture(kScenes) {}
  void SetUp() override {
    MapFixture::SetUp();
    engine::PlayerPrefs::OpenInMemory();
    engine::Application::SetPlaying(true);
    MapNav::Reset();
  }
  void TearDown() override {
    DownLoadManager::Instance()->gameStart1.reset();
    DownLoadManager::Instance()->map.reset();
    MapNav::Reset();
    engine::Application::SetPlaying(false);
    MapFixture::TearDown();
  }
  static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }
  static void RunUntil(const std::function<bool()>& done, int limit = 900) {
    for (int i = 0; i < limit && !done(); ++i) Run(1);
  }
};

TEST_F(TitleToMapFlowTest, PlayGoesToTheMapAndHomeComesBack) {
  Rindle::Manager::GameManager::Instance();  // every shared manager, as at start-up
  auto* lm = LoadingManager::Instance();
  MapNav::OnCompleted(&GameStartAnim::ToStart);
  Run(1);  // the loading manager starts listening to scene changes
  engine::SceneManager::LoadScene("Start");
  RunUntil([] { return Active() == "Start"; });
  auto& slot = DownLoadManager::Instance()->gameStart1;
  ASSERT_TRUE(slot);
  std::weak_ptr<Rindle::View::GameStart> firstTitle = slot;

  slot->m_PlayBtn->onClick.Invoke();
  RunUntil([] { return Active() == "Map"; });
  ASSERT_EQ(Active(), "Map");
  RunUntil([lm] { return lm->CurLoadState() == LoadingManager::LoadState::Complete; }, 300);
  EXPECT_TRUE(firstTitle.lock()->disposed());  // left the title through the loading manager
  auto hub = DownLoadManager::Instance()->map;
  ASSERT_TRUE(hub);
  EXPECT_EQ(hub->buttons.size(), 7u);
  EXPECT_EQ(LineArea::AllAreas.size(), 4u);
  EXPECT_EQ(lm->NowScene(), "Map");

  // Home from the room carousel: straight to the title, a new controller, the banner hidden.
  auto* rooms = engine::Object::FindObjectOfType<Rindle::View::RoomList>();
  ASSERT_NE(rooms, nullptr);
  Run(40);
  rooms->OpenStart->onClick.Invoke();
  RunUntil([] { return Active() == "Start"; });
  Run(2);
  ASSERT_TRUE(slot);
  EXPECT_NE(slot, firstTitle.lock());
  EXPECT_FALSE(slot->disposed());
  EXPECT_EQ(lm->TargetScene(), "Start");

  // And to the map again: only the new visit's roads are registered.
  slot->m_PlayBtn->onClick.Invoke();
  RunUntil([] { return Active() == "Map"; });
  RunUntil([lm] { return lm->CurLoadState() == LoadingManager::LoadState::Complete; }, 300);
  ASSERT_TRUE(DownLoadManager::Instance()->map);
  EXPECT_NE(DownLoadManager::Instance()->map, hub);
  EXPECT_EQ(LineArea::AllAreas.size(), 4u);
  for (LineArea* a : LineArea::AllAreas) EXPECT_TRUE(a->m_transform) << a->name;
}

}  // namespace map_test
