// The ball game, the pizza, lights-out, the classroom test and the microscope seen from outside:
// reached as a child reaches them (the map's mini-game carousel, a room's game button, the
// laboratory's microscope button), played to their win by scripts, and left to where each one
// says, read back through the trace and the stored preferences.
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Harness.h"

namespace {

using e2e::E2E;
using e2e::Json;
using e2e::RunResult;
using e2e::Script;

// What a game offers a script: its room, the entry of the map's carousel and the swipes that
// bring that card next to the middle one (the carousel opens with "Piano" in the middle), its
// Back button, its start event.
struct Game {
  std::string scene;
  std::string room;
  int card;
  std::vector<double> swipes;  // pixels to the right, at the 400 x 225 screen
  std::string back;
  std::string startEvent;
};

const std::vector<Game>& Games() {
  static const std::vector<Game> games = {
      {"testing", "ClassRoom", 3, {-120}, "Canvas/Button", "教师小游戏！"},
      {"Cooking", "Restaurant", 4, {-240}, "Canvas/Back", "餐厅小游戏！"},
      {"Basketball", "PlayGround", 5, {-240, -120}, "Canvas/Back", "运动会小游戏！"},
      {"Light", "Laboratory", 6, {240}, "Canvas/Back", "实验室小游戏！"},
  };
  return games;
}

const Game& GameOf(const std::string& scene) {
  for (const Game& g : Games())
    if (g.scene == scene) return g;
  throw std::runtime_error("no game " + scene);
}

class MoreMiniGames : public E2E {
 protected:
  MoreMiniGames() {
    m_width = 400;
    m_height = 225;
  }
  // The room carousel starts on card 1; a slow drag to the right brings card 8 to the middle,
  // and a tap on card 7 ("games") at the left edge opens the mini-game panel.
  void OpenGamesPanel(Script& s) {
    const double y = m_height / 2.0;
    s.Drag("Map", 1.5, m_width * 0.15, y, m_width * 0.75, y, 2.5);
    s.TapObject("Map", 4.8, "Canvas/RoomPanel/RoomList/item7");
  }
  // Slow swipes of the game carousel, then a tap on the card, which now shows beside the middle
  // one; a tap on a neighbour opens it.
  void OpenFromCarousel(Script& s, const Game& g, double at) {
    for (double dx : g.swipes) {
      s.DragObject("Map", at, "Canvas/GamesPanel/GameList", m_width / 2.0 + dx, m_height / 2.0, 1.5);
      at += 3.0;
    }
    s.TapObject("Map", at, "Canvas/GamesPanel/GameList/item" + std::to_string(g.card));
  }
  // A room takes touches once its loading panel has gone.
  void OpenFromRoom(Script& s, const Game& g) {
    s.EnterRoom(g.room);
    s.TapObject(g.room, 3.0, "小游戏按键");
  }
  // Back shows the interstitial; a press in the banner's strip closes it.
  void Leave(Script& s, const Game& g, double at) {
    s.TapObject(g.scene, at, g.back);
    s.Tap(g.scene, at + 0.3, m_width - 2, m_height - 2);
  }
  // Game time of the first trace line at or after `from` that matches.
  static double TimeOf(const RunResult& run, const std::string& kind, const std::string& field,
                       const std::string& value, double from = 0) {
    for (const auto& line : run.trace)
      if (line.value("t", 0.0) >= from && line.value("kind", "") == kind && line.value(field, "") == value)
        return line.value("t", 0.0);
    return -1;
  }
  static std::vector<double> TimesOf(const RunResult& run, const std::string& kind, const std::string& field,
                                     const std::string& value) {
    std::vector<double> out;
    for (const auto& line : run.trace)
      if (line.value("kind", "") == kind && line.value(field, "") == value) out.push_back(line.value("t", 0.0));
    return out;
  }
  static int InterstitialsBetween(const RunResult& run, double from, double to) {
    int n = 0;
    for (const auto& line : run.trace) {
      const double t = line.value("t", 0.0);
      n += t >= from && t < to && line.value("kind", "") == "ad" && line.value("call", "") == "ShowInterstitial";
    }
    return n;
  }
  static std::vector<std::string> Tail(const std::vector<std::string>& scenes, std::size_t from) {
    return from < scenes.size() ? std::vector<std::string>(scenes.begin() + static_cast<long>(from), scenes.end())
                                : std::vector<std::string>{};
  }
  static void ExpectClean(const RunResult& run, const std::vector<std::string>& allowed = {}) {
    EXPECT_EQ(e2e::FaultLines(run, allowed), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(run, allowed));
  }
};

// Back from a game started in the carousel comes to the map with the mini-game panel open again.
TEST_F(MoreMiniGames, EachGameOpensFromTheCarouselAndItsBackReturnsToTheMap) {
  Script script = NewScript();
  script.Play();
  OpenGamesPanel(script);
  std::vector<std::string> scenes = {"Logo", "Start", "Map"};
  double at = 6.3;
  for (const Game& g : Games()) {
    OpenFromCarousel(script, g, at);
    Leave(script, g, 3.0);
    scenes.insert(scenes.end(), {g.scene, "Map"});
    at = 2.0;
  }
  RunResult run = Run(script, 68, {"--seed", "7"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
  EXPECT_EQ(run.Scenes(), scenes);
  for (const Game& g : Games()) EXPECT_EQ(run.Analytics(g.startEvent), 1) << g.scene;
  for (const char* e : {"退出教室小游戏！", "退出运动会小游戏！", "退出实验室小游戏！"}) EXPECT_EQ(run.Analytics(e), 1) << e;
  EXPECT_EQ(run.Analytics("退出餐厅小游戏！"), 0) << "the pizza's Back sends no exit event";
  ExpectClean(run);
}

// A room's game button opens its game; Back goes through the interstitial to that room again.
class RoomButtons : public MoreMiniGames, public ::testing::WithParamInterface<std::string> {};

TEST_P(RoomButtons, TheRoomsButtonOpensItsGameAndBackReturnsToTheRoom) {
  const Game& g = GameOf(GetParam());
  Script script = NewScript();
  script.Play();
  OpenFromRoom(script, g);
  Leave(script, g, 3.0);
  script.LeaveRoom(g.room, 3.0);
  RunResult run = Run(script, 30, {"--seed", "7"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
  EXPECT_EQ(Tail(run.Scenes(), 2), (std::vector<std::string>{"Map", g.room, g.scene, g.room, "Map"}));
  EXPECT_EQ(run.Analytics(g.startEvent), 1);
  const double entered = TimeOf(run, "scene", "name", g.scene);
  const double back = TimeOf(run, "scene", "name", g.room, entered);
  EXPECT_EQ(InterstitialsBetween(run, entered, back), 1) << "Back asks for the interstitial first";
  ExpectClean(run);
}

INSTANTIATE_TEST_SUITE_P(Game, RoomButtons, ::testing::Values("Basketball", "Cooking", "testing", "Light"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Three straight swipes up from the ball score three goals; a game started on the map then opens
// the next-room panel when the victory effect has stopped, and its close leaves through an
// interstitial to the map.
TEST_F(MoreMiniGames, ThreeStraightThrowsWinTheBallGameAndTheNextRoomPanelLeadsToTheMap) {
  const Game& g = GameOf("Basketball");
  Script script = NewScript();
  script.Play();
  OpenGamesPanel(script);
  OpenFromCarousel(script, g, 6.3);
  // Each throw waits for the ball to be back: it falls through the hoop, bounces and fades for
  // 2.5 s after its last contact.
  for (double at : {3.0, 10.0, 17.0})
    script.Add({{"scene", "Basketball"}, {"at", at}, {"dragObject", "Basketball"}, {"toObject", "Basketball"},
                {"toOffset", {0, 80}}, {"duration", 0.3}});
  script.TapObject("Basketball", 27.0, "Canvas/backRec/Close");
  script.Tap("Basketball", 27.3, m_width - 2, m_height - 2);
  RunResult run = Run(script, 55, {"--seed", "7"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
  EXPECT_EQ(run.CountOf("sound", "name", "1篮球投中"), 3);
  EXPECT_EQ(run.CountOf("sound", "name", "3没投中"), 0);
  EXPECT_EQ(Tail(run.Scenes(), 3), (std::vector<std::string>{"Basketball", "Map"}));
  const double entered = TimeOf(run, "scene", "name", "Basketball");
  const double closed = TimeOf(run, "input", "object", "Canvas/backRec/Close");
  ASSERT_GT(closed, 0) << "the next-room panel did not open";
  EXPECT_EQ(InterstitialsBetween(run, entered, closed), 0) << "the win itself shows none";
  EXPECT_EQ(InterstitialsBetween(run, closed, 1e9), 1) << "the panel's close leaves through one";
  EXPECT_EQ(run.Analytics("退出运动会小游戏！"), 0) << "only Back sends the exit event";
  ExpectClean(run);
}

// Both sauces spread by dragging the bottle over the pizza, then a topping from each tray onto
// each of its spots: the ninth wins, and a game started in the restaurant goes back there when
// the victory effect stops, with no interstitial.
TEST_F(MoreMiniGames, APizzaSaucedAndToppedReturnsToTheRestaurantWithoutAnAd) {
  const Game& g = GameOf("Cooking");
  Script script = NewScript();
  script.Play();
  OpenFromRoom(script, g);
  // The sauce grows only within 4 units of the pizza, a layer a second: the slow drag spends
  // more than that near it; the bottle comes back for the second sauce by itself.
  script.DragObjectTo("Cooking", 2.0, "Kitchen/Jam", "Kitchen/pizza", 2.6);
  script.DragObjectTo("Cooking", 6.0, "Kitchen/Jam", "Kitchen/pizza", 2.6);
  double at = 10.0;  // the trays have come in
  for (int spot = 0; spot < 9; ++spot, at += 0.9)
    script.DragObjectTo("Cooking", at, "Kitchen/Ingredient" + std::to_string(spot % 3),
                        "Kitchen/pizza/poss/pos" + std::to_string(spot), 0.5);
  script.LeaveRoom(g.room, 3.0);
  RunResult run = Run(script, 48, {"--seed", "7"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
  EXPECT_EQ(run.CountOf("sound", "name", "3完成后冒星星"), 2) << "two sauces";
  EXPECT_EQ(run.CountOf("sound", "name", "2拖拽正确食材"), 8);
  EXPECT_EQ(run.CountOf("sound", "name", "4全部完成"), 1);
  EXPECT_EQ(run.Analytics("退出餐厅小游戏！"), 1);
  EXPECT_EQ(Tail(run.Scenes(), 3), (std::vector<std::string>{"Restaurant", "Cooking", "Restaurant", "Map"}));
  const double entered = TimeOf(run, "scene", "name", "Cooking");
  EXPECT_EQ(InterstitialsBetween(run, entered, TimeOf(run, "scene", "name", "Restaurant", entered)), 0);
  // The win waits for the victory effect to stop before it leaves.
  const double won = TimeOf(run, "sound", "name", "4全部完成");
  EXPECT_GT(TimeOf(run, "analytics", "event", "退出餐厅小游戏！"), won + 1.0);
  ExpectClean(run);
}

// The puzzle, entered from the carousel, solved by taps: a first run with a fixed seed tells the
// start (the game logs the cells it pressed), a second with the same seed and steps presses them
// again. The last lamp put out leaves at once, through the interstitial, to the map.
TEST_F(MoreMiniGames, LightsOutIsSolvedByTappingItsStartAgainAndLeavesForTheMap) {
  Script enter = NewScript();
  enter.Play();
  OpenGamesPanel(enter);
  OpenFromCarousel(enter, GameOf("Light"), 6.3);
  RunResult first = Run(enter, 22, {"--seed", "13"});
  ASSERT_EQ(first.exitCode, 0) << first.stderrText.substr(0, 2000);
  const std::string marker = "LightingGroup start presses:";
  const std::size_t at = first.stderrText.find(marker);
  ASSERT_NE(at, std::string::npos) << "the puzzle did not start; scenes:" << e2e::Joined(first.Scenes());
  std::istringstream picks(
      first.stderrText.substr(at + marker.size(), first.stderrText.find('\n', at) - at - marker.size()));
  Script script = enter;
  double t = 2.0;
  int presses = 0;
  for (std::string cell; picks >> cell; t += 0.4, ++presses) {
    const std::size_t comma = cell.find(',');
    script.TapObject("Light", t, "LightingGroup/row" + cell.substr(0, comma) + "/light" + cell.substr(comma + 1));
  }
  ASSERT_EQ(presses, 3);
  script.Tap("Light", t + 0.5, m_width - 2, m_height - 2);  // closes the interstitial
  RunResult run = Run(script, 26, {"--seed", "13"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
  EXPECT_EQ(Tail(run.Scenes(), 3), (std::vector<std::string>{"Light", "Map"}));
  EXPECT_EQ(run.Analytics("实验室小游戏！"), 1);
  EXPECT_EQ(run.Analytics("退出实验室小游戏！"), 1);
  EXPECT_EQ(InterstitialsBetween(run, TimeOf(run, "scene", "name", "Light"), 1e9), 1);
  EXPECT_TRUE(run.Logged("赢了！！！")) << "not solved";
  ExpectClean(run, {"赢了！！！"});
}

// Left alone, the classroom test ends after its 30 s: the victory effect, then the way Back goes
// (the interstitial, the classroom). The first pupil that misbehaves shows the hint, once per
// device: the store says so afterwards.
TEST_F(MoreMiniGames, TheClassroomTestEndsAfterThirtySecondsAndReturnsToTheClassroom) {
  const Game& g = GameOf("testing");
  Script script = NewScript();
  script.Play();
  OpenFromRoom(script, g);
  script.Tap("testing", 1.0, m_width - 2, m_height - 2);  // nothing there: the room's steps wait
  script.LeaveRoom(g.room, 3.0);
  RunResult run = Run(script, 60, {"--seed", "7"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
  EXPECT_EQ(Tail(run.Scenes(), 3), (std::vector<std::string>{"ClassRoom", "testing", "ClassRoom", "Map"}));
  const double started = TimeOf(run, "analytics", "event", "教师小游戏！");
  const double won = TimeOf(run, "sound", "name", "4完成后", started);
  ASSERT_GT(started, 0);
  EXPECT_NEAR(won - started, 30.0, 0.1);
  EXPECT_EQ(InterstitialsBetween(run, won, 1e9), 1);
  EXPECT_EQ(run.Analytics("退出教室小游戏！"), 1);
  ASSERT_TRUE(run.HasKey("tipsShowed"));
  EXPECT_EQ(run.prefs["tipsShowed"], 1);
  ExpectClean(run);
}

// The microscope's view counts a tap per germ, then fireworks and the view closes (the room's
// Back, which it covers, works again); shown a second time every germ is back.
TEST_F(MoreMiniGames, TheMicroscopeCountsEveryGermThenClosesAndShowsThemAllAgain) {
  const std::vector<std::string> germs = {"bacteria_a0", "bacteria_b1", "bacteria_c2", "bacteria_d3",
                                          "bacteria_e4", "bacteria_f0", "bacteria_g1", "bacteria_h2"};
  Script script = NewScript();
  script.Play();
  script.EnterRoom("Laboratory");
  double at = 3.0;
  for (int round = 0; round < 2; ++round) {
    script.TapObject("Laboratory", at, "实验室细菌游戏按钮");
    at += 1.5;  // the view's template arrives
    for (const auto& germ : germs) {
      script.TapObject("Laboratory", at, germ);
      at += 0.3;
    }
    at += 5.0;  // the fireworks
  }
  script.LeaveRoom("Laboratory", at);
  RunResult run = Run(script, 11.5 + at + 4.0, {"--seed", "7"});  // the room is up at ~11 s
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
  EXPECT_EQ(run.CountOf("sound", "name", "15显微镜消灭细菌"), 16);
  EXPECT_EQ(run.CountOf("sound", "name", "16小游戏成功"), 2);
  EXPECT_EQ(Tail(run.Scenes(), 3), (std::vector<std::string>{"Laboratory", "Map"}));
  ExpectClean(run);
}

}  // namespace
