// The room set-up table: its seven bindings, unbinding one room, and the Back button whose
// town-map request waits for the ad step.
#include <functional>

#include "RoomSceneFixture.h"
#include "Scripts/Manager/EventManager.h"
#include "Scripts/Manager/GameManager.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/UIContrl.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace scenes_test {
namespace {

using Rindle::Core::BaseEvent;
using Rindle::Manager::EventManager;
using Rindle::Manager::GameManager;
using Rindle::Manager::UIContrl;

// Runs with the game installed and replaces the ad step with one that only stores its
// continuation, so each test decides when the ad closes.
class RoomSetUpTest : public RoomSceneFixture {
 protected:
  RoomSetUpTest() : RoomSceneFixture({.playing = true}) {}
  void SetUp() override {
    RoomSceneFixture::SetUp();
    Rindle::InstallGame();
    GameManager::Instance();
    // The hook captures this and parks the continuation instead of calling it; nothing that waits
    // for the ad step happens until a test calls an entry of held.
    EventManager::ShowAd() = [this](std::function<void()> then) { held.push_back(std::move(then)); };
  }
  // Gives null both when no view stack is set and when the one set is not a UIContrl, since the
  // cast fails quietly in either case.
  static std::shared_ptr<UIContrl> ViewStack() {
    return std::dynamic_pointer_cast<UIContrl>(GameManager::Instance()->UIContrl());
  }
  static void Load(const char* room) {
    engine::SceneManager::LoadScene(room);
    Run(2);
  }

  std::vector<std::function<void()>> held;
};

TEST_F(RoomSetUpTest, EveryRoomIsBoundAndOnlyARoomNameCanBeUnbound) {
  EventManager* table = EventManager::Instance();
  for (const std::string& room : Rooms()) EXPECT_TRUE(table->HasEvent(room)) << room;
  Load("PlayGround");
  table->DeleteEvent("Map");
  table->Invoke(BaseEvent("PlayGround"));
  EXPECT_NE(ViewStack(), nullptr) << "an unknown name leaves the table as it was";

  // The view stack from the first set-up is cleared, because otherwise the null check below would
  // see that old one instead of the effect of the second Invoke.
  GameManager::Instance()->SetUIContrl(nullptr);
  table->DeleteEvent("PlayGround");
  table->Invoke(BaseEvent("PlayGround"));
  EXPECT_EQ(ViewStack(), nullptr) << "an unbound room is not set up";
}

TEST_F(RoomSetUpTest, BackAsksTheAdsOnEveryPressAndRequestsTheMapOnlyAfterwards) {
  Load("Restaurant");
  EventManager::Instance()->Invoke(BaseEvent("Restaurant"));
  auto* lm = Rindle::Manager::LoadingManager::Instance();
  // Remembered before the presses, so the check can show that two presses alone leave the target
  // as it was.
  const std::string target = lm->TargetScene();
  auto* back = engine::GameObject::Find("Canvas/Back")->GetComponent<engine::UI::Button>();
  back->onClick.Invoke();
  back->onClick.Invoke();
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(lm->TargetScene(), target) << "the map waits for the ad to close";
  held[0]();
  EXPECT_EQ(lm->TargetScene(), "Map");
  EXPECT_EQ(lm->CurLoadState(), Rindle::Manager::LoadingManager::LoadState::Loading);
  held[1]();  // the second continuation is ignored while the first load runs
  EXPECT_EQ(lm->TargetScene(), "Map");
}

}  // namespace
}  // namespace scenes_test
