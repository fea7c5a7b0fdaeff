// The ways into and out of the scene games, as one table: entered from a room or from the map,
// left by Back or by winning; which analytics events go out, whether an interstitial is asked
// for, and where the game goes (its room, "Map", or the next-room panel).
#include "MiniGameFixture.h"
#include "Scripts/Game/ArtRoom/ArtRoomMgr.h"
#include "Scripts/Game/ArtRoom/DrawItem.h"
#include "Scripts/Game/Basketball/AnimationPanel.h"
#include "Scripts/Game/Cooking/Ingredient.h"
#include "Scripts/Game/OffLight/LightingGroup.h"
#include "Scripts/Game/Testing/Teacher.h"
#include "Scripts/Game/Office/OfficeGameContrl.h"
#include "Scripts/Game/Piano/PianoContrl.h"
#include "Scripts/Manager/EffectManager.h"

namespace minigames_test {
namespace {

using Rindle::Game::ArtRoomMgr;
using Rindle::Game::OfficeGameContrl;
using Rindle::Game::PianoContrl;

// One row of the table: how the game is entered and left, and what must follow. `ads` is compared
// with the number of interstitials asked for and `goesTo` with the loading manager's target scene.
struct Door {
  std::string scene;
  bool mapRun;
  bool win;
  int ads;
  std::string goesTo;  // "" = the next-room panel
  // "" means that nothing at all may be logged after the entry; otherwise exactly this one event,
  // once.
  std::string event;
};

class MiniGameDoors : public MiniGameFixture, public ::testing::WithParamInterface<Door> {
 protected:
  // Plays the named game to its win. A failed ASSERT inside returns from this helper only, so the
  // calling test still goes on to its own checks.
  void Win(const std::string& scene);
};

void MiniGameDoors::Win(const std::string& scene) {
  if (scene == "ArtRoom") {
    ArtRoomMgr* mgr = ArtRoomMgr::Ins();
    ASSERT_NE(mgr, nullptr);
    // `auto` makes this a copy, so the loop stays valid even if a fill changes the manager's own
    // list.
    auto items = mgr->drawItems;
    for (auto& d : items) {
      // The chosen colour is set to the piece's own before each fill, so every piece is filled
      // with its matching colour.
      mgr->colorIndex = d->colorIndex;
      d->Fill();
    }
  } else if (scene == "Piano") {
    auto* piano = engine::FindObjectOfType<PianoContrl>();
    ASSERT_NE(piano, nullptr);
    // The key is looked up afresh on each turn from the score at `index_note`, so the loop relies
    // on KeyPress moving that index on. The limit of 200 presses turns a tune that never ends into
    // a failed assertion below instead of a hang.
    for (int guard = 0; !piano->Won() && guard < 200; ++guard)
      piano->KeyPress(piano->pianoKeys[static_cast<std::size_t>(piano->currentPianoScore[piano->index_note])].get());
    ASSERT_TRUE(piano->Won());
  } else if (scene == "Office") {
    auto* quiz = engine::FindObjectOfType<OfficeGameContrl>();
    ASSERT_NE(quiz, nullptr);
    for (int i = 0; i < 10; ++i) quiz->CorrectAnswer();
  } else if (scene == "Basketball") {
    ASSERT_NE(AnimationPanel::Ins(), nullptr);
    // Goals are reported straight to the panel, without a ball in flight; the third one wins.
    for (int i = 0; i < 3; ++i) AnimationPanel::Ins()->Win();
  } else if (scene == "Cooking") {
    // Eight toppings are in; the ninth is let go on the first tray's first spot.
    auto* tray = engine::GameObject::Find("Kitchen/Ingredient0")->GetComponent<Rindle::Game::Ingredient>();
    // The counter is static and shared by the trays, so setting it to 8 lets a single drop make
    // nine.
    Rindle::Game::Ingredient::allCount = 8;
    // The touch goes in and a frame runs first, so the finger is already over the spot when the
    // two handlers are called by hand. The release is injected only after the drop.
    engine::InputSystem::InjectTouchDown(0, Screen(tray->poss[0]->position()));
    Run(1);
    tray->MouseDown();
    tray->Drop();
    engine::InputSystem::InjectTouchUp(0, Screen(tray->poss[0]->position()));
  } else if (scene == "Light") {
    auto* grid = engine::FindObjectOfType<Rindle::Game::LightingGroup>();
    ASSERT_NE(grid, nullptr);
    // In lights-out a second press of a cell undoes the first and the order does not matter, so
    // repeating the starting presses clears the grid.
    for (auto [r, c] : grid->startPresses()) grid->Press(r, c);
  } else {
    ASSERT_NE(Rindle::Game::Teacher::Ins(), nullptr);
    // This game needs no play: it ends by its own timer, and `info` is set once the victory shows.
    // The frame limit keeps a timer that never fires from hanging the test.
    RunUntil([] { return Rindle::Game::Teacher::Ins()->info != nullptr; }, 2000);
  }
}


TEST_P(MiniGameDoors, LeaveWhereTheFrameSays) {
  const Door& d = GetParam();
  Enter(d.scene, d.mapRun);
  ASSERT_EQ(Active(), d.scene);
  ASSERT_FALSE(PanelShown()) << "the loading panel stays up";
  // Ball, pizza and lights-out count nothing: they end the panel themselves.
  const bool counts = d.scene != "Basketball" && d.scene != "Cooking" && d.scene != "Light";
  if (counts) EXPECT_EQ(lm->nowLoadedCount, lm->abCount);
  EXPECT_TRUE(Sent(MiniGameFrame::DoorOf(d.scene).startEvent)) << "no start event";
  // Drops what the entry logged, so that the comparison at the end sees the exit's events only.
  events.clear();

  if (d.win) {
    Win(d.scene);
  } else {
    const std::string back = d.scene == "ArtRoom" || d.scene == "testing" ? "Canvas/Button" : "Canvas/Back";
    Click(back);
  }
  // A win leaves only when the victory effect has stopped (the quiz's map run: at once).
  RunUntil([&] { return lm->TargetScene() != d.scene || NextRoomShown(); }, 600);
  EXPECT_EQ(ads, d.ads);
  if (d.goesTo.empty()) {
    EXPECT_TRUE(NextRoomShown());
    // The next-room panel opens over the game, so no other scene may have been requested.
    EXPECT_EQ(lm->TargetScene(), d.scene);
  } else {
    EXPECT_EQ(lm->TargetScene(), d.goesTo);
  }
  // The message is built only when the check fails, so `front()` is never called on an empty list.
  if (d.event.empty()) EXPECT_TRUE(events.empty()) << events.front();
  else EXPECT_EQ(events, std::vector<std::string>{d.event});
}

// Test names must be unique and free of punctuation: ArtRoom with mapRun true and win false
// becomes "ArtRoomFromMapBack".
std::string Name(const ::testing::TestParamInfo<Door>& info) {
  return info.param.scene + (info.param.mapRun ? "FromMap" : "FromRoom") + (info.param.win ? "Win" : "Back");
}

// Winning at the piano leaves just as Back does, with the interstitial and the exit event. The
// painting's win asks for no interstitial, and the quiz won on a map run also logs nothing.
INSTANTIATE_TEST_SUITE_P(
    ThreeGames, MiniGameDoors,
    ::testing::Values(Door{"ArtRoom", false, false, 1, "ArtClassRoom", "退出美术室小游戏！"},
                      Door{"ArtRoom", true, false, 1, "Map", "退出美术室小游戏！"},
                      Door{"ArtRoom", false, true, 0, "ArtClassRoom", "完成小游戏！"},
                      Door{"ArtRoom", true, true, 0, "", "完成小游戏！"},
                      Door{"Piano", false, false, 1, "MusicRoom", "退出音乐室小游戏！"},
                      Door{"Piano", true, false, 1, "Map", "退出音乐室小游戏！"},
                      Door{"Piano", false, true, 1, "MusicRoom", "退出音乐室小游戏！"},
                      Door{"Piano", true, true, 1, "Map", "退出音乐室小游戏！"},
                      Door{"Office", false, false, 1, "OfficeRoom", "退出办公室小游戏！"},
                      Door{"Office", true, false, 1, "Map", "退出办公室小游戏！"},
                      Door{"Office", false, true, 1, "OfficeRoom", "退出办公室小游戏！"},
                      Door{"Office", true, true, 0, "", ""}),
    Name);

// Basketball logs its exit on Back but not on a win; Cooking does the reverse. Light and testing
// leave the same way for both.
INSTANTIATE_TEST_SUITE_P(
    FiveGames, MiniGameDoors,
    ::testing::Values(Door{"Basketball", false, false, 1, "PlayGround", "退出运动会小游戏！"},
                      Door{"Basketball", true, false, 1, "Map", "退出运动会小游戏！"},
                      Door{"Basketball", false, true, 0, "PlayGround", ""},
                      Door{"Basketball", true, true, 0, "", ""},
                      Door{"Cooking", false, false, 1, "Restaurant", ""},
                      Door{"Cooking", true, false, 1, "Map", ""},
                      Door{"Cooking", false, true, 0, "Restaurant", "退出餐厅小游戏！"},
                      Door{"Cooking", true, true, 0, "", "退出餐厅小游戏！"},
                      Door{"Light", false, false, 1, "Laboratory", "退出实验室小游戏！"},
                      Door{"Light", true, false, 1, "Map", "退出实验室小游戏！"},
                      Door{"Light", false, true, 1, "Laboratory", "退出实验室小游戏！"},
                      Door{"Light", true, true, 1, "Map", "退出实验室小游戏！"},
                      Door{"testing", false, false, 1, "ClassRoom", "退出教室小游戏！"},
                      Door{"testing", true, false, 1, "Map", "退出教室小游戏！"},
                      Door{"testing", false, true, 1, "ClassRoom", "退出教室小游戏！"},
                      Door{"testing", true, true, 1, "Map", "退出教室小游戏！"}),
    Name);

// The loading panel waits for what each game counts: the painting its pieces + 3, the piano 8,
// the quiz 10; a missing asset must not keep the panel up for ever.
struct Count {
  std::string scene;
  // Asset paths withheld while the game loads; empty for a complete load.
  std::vector<std::string> omitted;
  int expected;  // -1: the painting's pieces + 3
};

// The test framework finds these printers by argument type, so they must stay in the same
// namespace as the structs.
void PrintTo(const Door& d, std::ostream* os) { *os << d.scene << (d.mapRun ? " map" : " room") << (d.win ? " win" : " back"); }
void PrintTo(const Count& c, std::ostream* os) { *os << c.scene << " without " << c.omitted.size() << " asset(s)"; }

class LoadingCounts : public MiniGameFixture, public ::testing::WithParamInterface<Count> {};

TEST_P(LoadingCounts, PanelEndsAtTheGamesCount) {
  const Count& c = GetParam();
  // Both helpers must exist before Enter, since loading starts there, and they last until the test
  // body ends.
  ShadowAssets assets(c.omitted);
  // The painting is fixed because the omitted ArtRoom paths belong to this picture; with another
  // one nothing would be missing.
  ForcedPicture robot("1jiqiren");
  Enter(c.scene, false);
  ASSERT_EQ(Active(), c.scene);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(lm->CurLoadState(), LoadingManager::LoadState::None);
  int expected = c.expected;
  if (expected < 0) {
    ASSERT_NE(ArtRoomMgr::Ins(), nullptr);
    // Read from the picture actually loaded: 20 pieces would give 23.
    expected = static_cast<int>(ArtRoomMgr::Ins()->svgDatas.items.size()) + 3;
  }
  EXPECT_EQ(lm->abCount, expected);
}

// Rows with an omitted asset expect the same count as the complete load: a missing asset must
// still be counted, or the panel would never end.
INSTANTIATE_TEST_SUITE_P(
    ThreeGames, LoadingCounts,
    ::testing::Values(Count{"ArtRoom", {}, -1}, Count{"Piano", {}, 8}, Count{"Office", {}, 10},
                      Count{"ArtRoom", {"Resources/SVG/ArtRoom/1jiqiren/ele4_0_0"}, -1},
                      Count{"ArtRoom", {"Resources/SVG/ArtRoom/1jiqiren/line"}, -1},
                      Count{"Piano", {"Resources/Atlas/Piano/Y_yinyue_17"}, 8},
                      Count{"Piano", {"Resources/Atlas/Piano/Y_yinyue_2"}, 8},
                      Count{"Office", {"Resources/Atlas/Office/Y_bangong_7"}, 10}));

// The classroom test counts its six pupils and the teacher; ball, pizza and lights-out count
// nothing and end the panel themselves.
INSTANTIATE_TEST_SUITE_P(
    FiveGames, LoadingCounts,
    ::testing::Values(Count{"testing", {}, 7}, Count{"testing", {"Resources/DragonBones/TestingGame/jiao_lu1"}, 7},
                      Count{"testing", {"Resources/DragonBones/TestingGame/j_jiaoshi_tu"}, 7},
                      Count{"Basketball", {}, 1}, Count{"Cooking", {}, 1}, Count{"Light", {}, 1}));

}  // namespace
}  // namespace minigames_test
