// Not built yet: moves to tests/e2e once the object base raises its own touch events (taps on
// room props reach only buttons until then).
// The rooms' props seen from outside: taps on named objects of every room, read back from what
// the rooms store when left (--dump-prefs) and what they play and ask for (--trace); toggles
// that keep their state across visits; the guarded mini-game button and the Back button's ad.
#include <string>
#include <vector>

#include "Harness.h"

namespace {

using e2e::E2E;
using e2e::Json;
using e2e::RunResult;
using e2e::Script;

// A prop tapped by its record id, and what its record holds afterwards under `key`.
struct Stored {
  std::string id;
  std::string key;
  Json value;
};

struct RoomProps {
  std::string room;
  std::vector<std::string> taps;  // record ids, tapped in this order
  std::vector<Stored> stored;
  std::vector<std::string> sounds;  // sounds the taps play
};

// Props in the part of each room the camera shows on entry.
const std::vector<RoomProps>& Table() {
  static const std::vector<RoomProps> table = {
      {"Restaurant",
       {"Restaurant_FrontCurtain_12", "Restaurant_SideCurtain", "Restaurant_Photo"},
       {{"Restaurant_FrontCurtain_12", "localPositionY", 3.1},
        {"Restaurant_SideCurtain", "clickWeight", -1},
        {"Restaurant_Photo", "pfIndex", 1}},
       {"6窗帘"}},
      {"PlayGround",
       {"PlayGround_ScoreCard1_11", "PlayGround_ScoreCard2_12", "PlayGround_ScoreCard2_12"},
       {{"PlayGround_ScoreCard1_11", "pfIndex", 1}, {"PlayGround_ScoreCard2_12", "pfIndex", 2}},
       {"8翻分数牌"}},
      {"ArtClassRoom",
       {"ArtClassRoom_Sprinkler", "ArtClassRoom_Radio", "ArtClassRoom_AlbumSwitch1"},
       {{"ArtClassRoom_Sprinkler", "open", true}, {"ArtClassRoom_AlbumSwitch1", "state", true}},
       {"主人房间收音机"}},
      {"MusicRoom",
       {"MusicRoom_Speaker", "MusicRoom_Portrait", "MusicRoom_Cymbal1"},
       {{"MusicRoom_Portrait", "pfIndex", 1}},
       {"6音箱"}},
      {"ClassRoom",
       {"ClassRoom_Sprinkler", "ClassRoom_ProjectorSwitch", "ClassRoom_SideWindow", "ClassRoom_DisplayBoard"},
       {{"ClassRoom_Sprinkler", "open", true},
        {"ClassRoom_Projector", "state", true},
        {"ClassRoom_SideWindow", "CurtainSwitch", true}},
       {"6投影仪", "窗帘拉开和关闭"}},
      {"Laboratory",
       {"Laboratory_Cradle", "Laboratory_ShowcaseDoor1", "Laboratory_Sprinkler"},
       {{"Laboratory_Cradle", "isPlaying", true},
        {"Laboratory_ShowcaseDoor1", "op", true},
        {"Laboratory_Sprinkler", "open", true}},
       {}},
      {"OfficeRoom",
       {"OfficeRoom_CupboardDoor", "OfficeRoom_AirConditioner", "OfficeRoom_Sprinkler"},
       {{"OfficeRoom_CupboardDoor", "right", true},
        {"OfficeRoom_AirConditioner", "a", true},
        {"OfficeRoom_Sprinkler", "open", true}},
       {}},
  };
  return table;
}

// The props that keep their toggled state in their record: a second tap on the next visit
// turns them back only when the visit started from the stored state.
const std::vector<Stored>& Toggles() {
  static const std::vector<Stored> toggles = {
      {"ClassRoom_Sprinkler", "open", false},         {"ClassRoom_ProjectorSwitch", "state", false},
      {"ClassRoom_SideWindow", "CurtainSwitch", false}, {"OfficeRoom_CupboardDoor", "right", false},
      {"OfficeRoom_AirConditioner", "a", false},      {"Laboratory_ShowcaseDoor1", "op", false},
  };
  return toggles;
}

std::string RoomOf(const std::string& id) { return id.substr(0, id.find('_')); }

std::vector<std::string> MissingGames() {
  std::vector<std::string> allowed;
  for (const char* game : {"Basketball", "Cooking", "testing", "Light"})
    allowed.push_back(std::string("couldn't be loaded: no file Scenes/") + game + ".json");
  return allowed;
}

bool Played(const RunResult& run, const std::string& sound) {
  for (const auto& line : run.trace)
    if (line.value("kind", "") == "sound" && line.value("name", "") == sound && line.value("played", false))
      return true;
  return false;
}

class RoomProps : public E2E {};

TEST_F(RoomProps, TapsOnEveryRoomsPropsPlayTheirSoundsAndStoreWhatTheyChanged) {
  Script script = NewScript();
  script.Play();
  for (const auto& room : Table()) {
    script.EnterRoom(room.room);
    // The first tap waits for the room's pictures (one a frame).
    double at = 3.0;
    for (const auto& id : room.taps) script.TapObject(room.room, at += 0.4, id);
    script.LeaveRoom(room.room, at + 1.0);
  }
  RunResult run = Run(script, 120);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
  EXPECT_EQ(e2e::FaultLines(run, MissingGames()), std::vector<std::string>{})
      << e2e::Joined(e2e::FaultLines(run, MissingGames()));
  EXPECT_EQ(run.Count("Map"), static_cast<int>(Table().size()) + 1) << "a room was not left";

  for (const auto& room : Table()) {
    const auto objects = run.Objects(room.room);
    for (const auto& s : room.stored) {
      auto it = objects.find(s.id);
      ASSERT_NE(it, objects.end()) << s.id << " is not stored";
      ASSERT_TRUE(it->second.contains(s.key)) << s.id << " stores no " << s.key;
      if (s.value.is_number_float())
        EXPECT_NEAR(it->second[s.key].get<double>(), s.value.get<double>(), 1e-3) << s.id << " " << s.key;
      else
        EXPECT_EQ(it->second[s.key], s.value) << s.id << " " << s.key;
    }
    for (const auto& sound : room.sounds) EXPECT_TRUE(Played(run, sound)) << room.room << ": " << sound;
  }
}

TEST_F(RoomProps, ToggledFurnitureStartsTheNextVisitFromItsStoredState) {
  Script script = NewScript();
  script.Play();
  for (int visit = 0; visit < 2; ++visit) {
    for (const std::string room : {"ClassRoom", "OfficeRoom", "Laboratory"}) {
      script.EnterRoom(room);
      double at = 3.0;
      for (const auto& t : Toggles())
        if (RoomOf(t.id) == room) script.TapObject(room, at += 0.4, t.id);
      script.LeaveRoom(room, at + 1.5);
    }
  }
  RunResult run = Run(script, 150);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
  ASSERT_EQ(run.Count("Map"), 7) << "a room was not left";
  for (const auto& t : Toggles()) {
    // The projector keeps its state on its group.
    const std::string id = t.id == "ClassRoom_ProjectorSwitch" ? "ClassRoom_Projector" : t.id;
    const auto objects = run.Objects(RoomOf(id));
    auto it = objects.find(id);
    ASSERT_NE(it, objects.end()) << id << " is not stored";
    EXPECT_EQ(it->second.value(t.key, Json()), t.value) << id << " " << t.key << " after a tap on each visit";
  }
}

TEST_F(RoomProps, AGuardedGameButtonAsksOncePerVisitAndBackGoesThroughTheAd) {
  Script script = NewScript();
  script.Play();
  // A visit left at once: the first interstitial of a run is always shown.
  script.EnterRoom("ClassRoom").LeaveRoom("ClassRoom", 3.0);
  for (int visit = 0; visit < 2; ++visit) {
    script.EnterRoom("ClassRoom");
    script.TapObject("ClassRoom", 3.0, "ClassRoom_GameButton_11");
    if (visit == 0) script.TapObject("ClassRoom", 3.3, "ClassRoom_GameButton_11");
    // The game's own Back returns to the room, through its interstitial.
    script.TapObject("testing", 3.0, "Canvas/Button").Tap("testing", 3.3, m_width - 2, m_height - 2);
    script.LeaveRoom("ClassRoom", 3.0);
  }
  RunResult run = Run(script, 150);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
  EXPECT_EQ(e2e::FaultLines(run), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(run));
  EXPECT_EQ(run.Scenes(), (std::vector<std::string>{"Logo", "Start", "Map", "ClassRoom", "Map", "ClassRoom", "testing",
                                                    "ClassRoom", "Map", "ClassRoom", "testing", "ClassRoom", "Map"}));

  int asked = 0;
  bool inRoom = false, adBeforeMap = false, firstExit = false;
  for (const auto& line : run.trace) {
    const std::string kind = line.value("kind", "");
    const std::string message = line.value("message", "");
    if (kind == "error" && message == "sceneName--->testing") ++asked;
    if (kind == "scene") inRoom = line.value("name", "") == "ClassRoom";
    if (!firstExit && inRoom && kind == "ad" && line.value("call", "") == "ShowInterstitial") adBeforeMap = true;
    if (!firstExit && inRoom && kind == "error" && message == "sceneName--->Map") firstExit = true;
  }
  EXPECT_EQ(asked, 2) << "a double tap asks once; the next visit asks again";
  EXPECT_TRUE(firstExit);
  EXPECT_TRUE(adBeforeMap) << "Back shows the interstitial before it asks for the map";
}

}  // namespace
