// The mini-games seen from outside: entered from the town map's mini-game carousel, left by
// their Back buttons, and two of them won by scripts (the piano by its key taps, the painting by
// filling every region), read back through the trace.
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Harness.h"

namespace {

using e2e::E2E;
using e2e::Json;
using e2e::RunResult;
using e2e::Script;

class MiniGames : public E2E {
 protected:
  MiniGames() {
    m_width = 400;
    m_height = 225;
  }
  // The map's room carousel starts on card 1; a slow drag to the right by more than half the
  // screen brings card 8 to the middle, and a tap on what shows of its left neighbour at the
  // screen's left edge, card 7 ("games"), opens the mini-game panel. Its carousel shows "Piano"
  // in the middle between "ArtRoom" and "Office".
  Script& OpenGamesPanel(Script& s) {
    const double y = m_height / 2.0;
    s.Drag("Map", 1.5, m_width * 0.15, y, m_width * 0.75, y, 2.5);
    return s.TapObject("Map", 4.8, "Canvas/RoomPanel/RoomList/item7");
  }
  static std::string Card(const std::string& game) {
    const int i = game == "ArtRoom" ? 0 : game == "Piano" ? 1 : 2;
    return "Canvas/GamesPanel/GameList/item" + std::to_string(i);
  }
  // Back shows the interstitial; a tap closes it.
  Script& Leave(Script& s, const std::string& game, double at) {
    s.TapObject(game, at, game == "ArtRoom" ? "Canvas/Button" : "Canvas/Back");
    return s.Tap(game, at + 0.3, m_width - 2, m_height - 2);
  }
  static std::vector<std::string> Events(const RunResult& run) {
    std::vector<std::string> out;
    for (const auto& line : run.trace)
      if (line.value("kind", "") == "analytics") out.push_back(line.value("event", ""));
    return out;
  }
  static int Count(const std::vector<std::string>& events, const std::string& e) {
    int n = 0;
    for (const auto& x : events) n += x == e;
    return n;
  }
  static int Interstitials(const RunResult& run) {
    int n = 0;
    for (const auto& line : run.trace)
      n += line.value("kind", "") == "ad" && line.value("call", "") == "ShowInterstitial";
    return n;
  }
};

TEST_F(MiniGames, EachGameOpensFromTheCarouselAndItsBackReturnsToTheMap) {
  Script script = NewScript();
  script.Play();
  OpenGamesPanel(script);
  // Coming back from a game started in the carousel opens the mini-game panel again.
  const std::vector<std::string> games = {"ArtRoom", "Piano", "Office"};
  for (std::size_t i = 0; i < games.size(); ++i) {
    script.TapObject("Map", i == 0 ? 6.3 : 2.0, Card(games[i]));
    Leave(script, games[i], 2.5);
  }
  RunResult run = Run(script, 60, {"--seed", "7"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
  EXPECT_EQ(run.Scenes(), (std::vector<std::string>{"Logo", "Start", "Map", "ArtRoom", "Map", "Piano", "Map",
                                                     "Office", "Map"}));
  const auto events = Events(run);
  for (const char* e : {"进入美术室小游戏", "退出美术室小游戏！", "音乐室小游戏！", "退出音乐室小游戏！", "办公室小游戏！",
                        "退出办公室小游戏！"})
    EXPECT_EQ(Count(events, e), 1) << e;
  EXPECT_EQ(e2e::FaultLines(run), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(run));
}

// The two songs: whichever the game chose, playing the first song and then the second wins, since
// a wrong key changes nothing and the chosen song's notes come in order.
TEST_F(MiniGames, ThePianoIsWonByItsKeyTapsAndLeavesThroughTheInterstitialToTheMap) {
  const std::vector<int> ode = {2, 2, 3, 4, 4, 3, 2, 1, 0, 0, 1, 2, 2, 1, 1, 2, 2, 3, 4, 4, 3, 2,
                                1, 0, 0, 1, 2, 1, 0, 0, 1, 1, 2, 0, 1, 2, 3, 2, 0, 1, 2, 3, 2, 1,
                                0, 1, 4, 2, 2, 2, 3, 4, 4, 3, 2, 1, 0, 0, 1, 2, 1, 0, 0};
  const std::vector<int> twinkle = {0, 0, 4, 4, 5, 5, 4, 3, 3, 2, 2, 1, 1, 0, 4, 4, 3, 3, 2, 2, 1,
                                    4, 4, 3, 3, 2, 2, 1, 0, 0, 4, 4, 5, 5, 4, 3, 3, 2, 2, 1, 1, 0};
  ASSERT_EQ(ode.size(), 63u);
  ASSERT_EQ(twinkle.size(), 42u);
  Script script = NewScript();
  script.Play();
  OpenGamesPanel(script);
  script.TapObject("Map", 6.3, Card("Piano"));
  double at = 1.5;
  for (const auto* song : {&ode, &twinkle})
    for (int key : *song) {
      script.TapObject("Piano", at, "PianoContrl/key" + std::to_string(key));
      at += 0.12;
    }
  RunResult run = Run(script, 45, {"--seed", "11"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
  const auto scenes = run.Scenes();
  ASSERT_GE(scenes.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(scenes.begin() + 3, scenes.end()), (std::vector<std::string>{"Piano", "Map"}))
      << "the win leaves as Back does: to the map for a run started there";
  EXPECT_EQ(Count(Events(run), "退出音乐室小游戏！"), 1);
  EXPECT_EQ(Interstitials(run), 1);
  // Taps after the win may find the scene gone; nothing else is a fault.
  EXPECT_EQ(e2e::FaultLines(run, {"not found; step skipped"}), std::vector<std::string>{})
      << e2e::Joined(e2e::FaultLines(run, {"not found; step skipped"}));
}

// The picture is the game's own draw; a first run with the same seed and the same first steps
// tells which it is (the game logs it), and the second fills it: colour by colour, the palette
// button and then the label of every region of that colour (a label lies inside its region).
TEST_F(MiniGames, APaintingFilledByTapsOpensTheNextRoomPanel) {
  Script enter = NewScript();
  enter.Play();
  OpenGamesPanel(enter);
  enter.TapObject("Map", 6.3, Card("ArtRoom"));
  RunResult first = Run(enter, 22, {"--seed", "5"});
  ASSERT_EQ(first.exitCode, 0) << first.stderrText.substr(0, 2000);
  std::string picture;
  for (const auto& m : first.Errors())
    if (m.rfind("ArtRoomMgr picture ", 0) == 0) picture = m.substr(19);
  ASSERT_FALSE(picture.empty()) << "the painting did not start";

  std::ifstream in(std::string(SCHOOLTOWN_ASSETS_DIR) + "/Resources/TextAsset/ArtRoom/" + picture + "/infos.json");
  Json layout = Json::parse(in, nullptr, false);
  ASSERT_TRUE(layout.is_object()) << picture;
  std::map<int, std::vector<std::string>> labels;  // colour number -> labels of its regions
  for (const auto& item : layout["items"]) {
    std::string n = item.value("n", "");
    n = n.substr(0, n.size() - 4);
    if (n.empty() || n.back() != '0') continue;
    labels[std::stoi(n.substr(3, n.find('_') - 3))].push_back(n.substr(0, n.size() - 1) + "1");
  }
  const std::map<std::size_t, std::string> palettes = {{8, "view"}, {10, "view1"}, {11, "view2"}, {12, "view3"}, {15, "view4"}};
  ASSERT_TRUE(palettes.count(labels.size())) << labels.size() << " colours";

  Script script = enter;
  double at = 2.0;
  for (const auto& [colour, names] : labels) {
    script.TapObject("ArtRoom", at, "Canvas/" + palettes.at(labels.size()) + "/c" + std::to_string(colour));
    at += 0.15;
    for (const auto& label : names) {
      script.TapObject("ArtRoom", at, "ArtRoomMgr/Frame/view/GameObject/" + label);
      at += 0.15;
    }
  }
  // After the victory effect the next-room panel opens; its close button leaves through an
  // interstitial to the map.
  script.TapObject("ArtRoom", at + 5.0, "Canvas/backRec/Close");
  script.Tap("ArtRoom", at + 5.3, m_width - 2, m_height - 2);
  RunResult run = Run(script, at + 24, {"--seed", "5"});
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
  const auto events = Events(run);
  EXPECT_EQ(Count(events, "完成小游戏！"), 1) << "the picture was not completed";
  EXPECT_EQ(Count(events, "退出美术室小游戏！"), 1) << "the panel's close sends it";
  EXPECT_EQ(run.Scenes().back(), "Map");
  EXPECT_EQ(Interstitials(run), 1) << "the win itself shows none";
  EXPECT_EQ(e2e::FaultLines(run), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(run));
}

}  // namespace
