// The rooms seen from outside: entered from the town map and left through their Back button,
// what they store when left, what a later run builds from it, the map's hold-to-reset and
// the character drawer's keeping of characters across visits and restarts.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Harness.h"

namespace {

using e2e::E2E;
using e2e::Json;
using e2e::LocalPosition;
using e2e::RunResult;
using e2e::Script;

// The shipped roster and the ids of a room's shipped records, read from the assets the
// executable reads.
std::vector<std::string> ShippedIds(const std::string& file) {
  std::ifstream in(std::string(SCHOOLTOWN_ASSETS_DIR) + "/Resources/TextAsset/DefaultInfo/" + file + ".json");
  Json array = Json::parse(in, nullptr, false);
  std::vector<std::string> ids;
  if (array.is_array())
    for (const auto& r : array)
      if (r.is_object() && r.contains("instanceId")) ids.push_back(r["instanceId"].get<std::string>());
  return ids;
}

Json ShippedRecord(const std::string& room, const std::string& id) {
  std::ifstream in(std::string(SCHOOLTOWN_ASSETS_DIR) + "/Resources/TextAsset/DefaultInfo/" + room + ".json");
  Json array = Json::parse(in, nullptr, false);
  if (array.is_array())
    for (const auto& r : array)
      if (r.is_object() && r.value("instanceId", "") == id) return r;
  return nullptr;
}

bool Near(const std::vector<double>& a, const std::vector<double>& b, double eps = 1e-3) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(std::fabs(a[i] - b[i]) <= eps)) return false;
  return true;
}

std::string Text(const std::vector<double>& p) {
  std::string out = "(";
  for (std::size_t i = 0; i < p.size(); ++i) out += (i ? ", " : "") + std::to_string(p[i]);
  return out + ")";
}

bool InDrawer(const Json& placement) { return placement.is_object() && placement.value("onScroll", false); }

class RoomVisits : public E2E {
 protected:
  // Game seconds for the title, the map and one room entered and left at once, with a few
  // seconds to spare (the runs are as long as asked, so every second costs).
  static constexpr double kQuickVisit = 18.0;
};

TEST_F(RoomVisits, EveryRoomOpensFromTheMapAndItsBackButtonReturnsThere) {
  Script script = NewScript();
  script.Play();
  // Back is pressed once the room has loaded: the classroom and the office, with their clocks'
  // spoken numbers, take the longest (about one and a half seconds).
  for (const std::string& room : e2e::Rooms()) script.EnterRoom(room).LeaveRoom(room, 2.5);
  RunResult run = Run(script, 63);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);

  std::vector<std::string> expected = {"Logo", "Start", "Map"};
  for (const std::string& room : e2e::Rooms()) {
    expected.push_back(room);
    expected.push_back("Map");
  }
  EXPECT_EQ(run.Scenes(), expected);
  EXPECT_EQ(e2e::FaultLines(run), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(run));

  const std::vector<std::string> roster = ShippedIds("humanInfo");
  ASSERT_FALSE(roster.empty());
  for (const std::string& room : e2e::Rooms()) {
    SCOPED_TRACE(room);
    // Leaving stored the header (entered once, initialised), every shipped record and where
    // every character of the roster was.
    Json header = run.Stored(e2e::HeaderKey(room));
    ASSERT_TRUE(header.is_object());
    EXPECT_EQ(header.value("isInit", false), true);
    EXPECT_EQ(header.value("pc", -1), 1);
    auto objects = run.Objects(room);
    for (const std::string& id : ShippedIds(room)) EXPECT_TRUE(objects.count(id)) << id;
    auto characters = run.Characters(room);
    for (const std::string& id : roster) {
      ASSERT_TRUE(characters.count(id)) << id;
      EXPECT_TRUE(InDrawer(characters[id])) << id << ": nobody took it out of the drawer";
    }
  }
  // The roster's own key holds the placements of the room left last.
  EXPECT_EQ(run.prefs.value("humaninfo", ""), run.prefs.value(e2e::PlacementsKey(e2e::Rooms().back()), "-"));
}

// Pulling a character out of the drawer takes a finger moved up by 80 pixels inside the
// room's view, so these runs use a screen tall enough for that.
class Drawer : public RoomVisits {
 protected:
  void SetUp() override {
    RoomVisits::SetUp();
    m_width = 240;
    m_height = 135;
  }
  // Opens the drawer and pulls the character up into the room.
  static void PullOut(Script& s, const std::string& room, double at, const std::string& who) {
    s.TapObject(room, at, "Canvas/Open");
    s.DragObject(room, at + 1.0, who, 0.5 * s.width(), 0.8 * s.height(), 0.6);
  }
};

TEST_F(Drawer, MovedObjectsAndCharactersAreWhereTheyWereLeftAfterARestart) {
  const std::string room = "PlayGround";
  const std::string ball = "PlayGround_Ball_3";
  Script first = NewScript();
  first.Play().EnterRoom(room);
  first.DragObject(room, 2.0, ball, 0.8 * first.width(), 0.3 * first.height(), 0.5);
  PullOut(first, room, 3.5, "Kid01");
  first.LeaveRoom(room, 7.0);
  RunResult moved = Run(first, kQuickVisit + 5);
  ASSERT_EQ(moved.exitCode, 0);
  ASSERT_EQ(moved.Scenes().back(), "Map");
  EXPECT_EQ(e2e::FaultLines(moved), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(moved));

  const Json ballAfter = moved.Objects(room)[ball];
  ASSERT_TRUE(ballAfter.is_object());
  EXPECT_FALSE(Near(LocalPosition(ballAfter), LocalPosition(ShippedRecord(room, ball))))
      << "the ball was dragged away from its shipped place";
  const Json kid = moved.Characters(room)["Kid01"];
  ASSERT_TRUE(kid.is_object());
  EXPECT_FALSE(InDrawer(kid)) << kid.dump();
  EXPECT_EQ(kid.value("parentId", ""), "PlayGround_Ground") << "dropped in the room, it stands on its ground";

  // A new process over the same data folder builds the room from what was stored: entered
  // and left untouched, it stores the same places again.
  Script second = NewScript();
  second.Play().EnterRoom(room).LeaveRoom(room, 2.0);
  RunResult again = Run(second, kQuickVisit);
  ASSERT_EQ(again.exitCode, 0);
  ASSERT_EQ(again.Scenes().back(), "Map");
  EXPECT_EQ(e2e::FaultLines(again), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(again));
  const Json ballAgain = again.Objects(room)[ball];
  EXPECT_TRUE(Near(LocalPosition(ballAgain), LocalPosition(ballAfter)))
      << Text(LocalPosition(ballAgain)) << " vs " << Text(LocalPosition(ballAfter));
  EXPECT_EQ(ballAgain.value("parentId", ""), ballAfter.value("parentId", ""));
  EXPECT_EQ(ballAgain.value("containerId", ""), ballAfter.value("containerId", ""));
  const Json kidAgain = again.Characters(room)["Kid01"];
  EXPECT_FALSE(InDrawer(kidAgain));
  EXPECT_EQ(kidAgain.value("parentId", ""), kid.value("parentId", "-"));
  EXPECT_TRUE(Near(LocalPosition(kidAgain), LocalPosition(kid)))
      << Text(LocalPosition(kidAgain)) << " vs " << Text(LocalPosition(kid));
  EXPECT_EQ(again.Stored(e2e::HeaderKey(room)).value("pc", -1), 2);
}

TEST_F(Drawer, CharactersLeftInTheDrawerStayThereAcrossVisitsAndRestarts) {
  const std::string room = "ClassRoom";
  // Out with one, leave, come back (the others still in the drawer), put it back, leave.
  Script first = NewScript();
  first.Play().EnterRoom(room);
  PullOut(first, room, 2.0, "Kid02");
  first.LeaveRoom(room, 5.0).EnterRoom(room);
  first.TapObject(room, 2.0, "Canvas/Open");
  first.DragObjectTo(room, 3.0, "Kid02", "Canvas/CharacterRoot", 0.6);
  first.LeaveRoom(room, 6.0);
  RunResult run = Run(first, 2 * kQuickVisit);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.Count(room), 2);
  ASSERT_EQ(run.Scenes().back(), "Map");
  EXPECT_EQ(e2e::FaultLines(run), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(run));
  for (const std::string& id : ShippedIds("humanInfo")) EXPECT_TRUE(InDrawer(run.Characters(room)[id])) << id;

  // Restarted, entered and left: the drawer gave every character back to the records.
  Script second = NewScript();
  second.Play().EnterRoom(room).LeaveRoom(room, 2.0);
  RunResult restarted = Run(second, kQuickVisit);
  ASSERT_EQ(restarted.exitCode, 0);
  EXPECT_EQ(e2e::FaultLines(restarted), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(restarted));
  for (const std::string& id : ShippedIds("humanInfo"))
    EXPECT_TRUE(InDrawer(restarted.Characters(room)[id])) << id;
}

// Holding the map's reset spot for a second clears every saved room; a shorter press clears
// nothing.
TEST_F(RoomVisits, HoldingTheResetSpotClearsTheSavedRooms) {
  const std::string room = "Restaurant";
  const std::string apple = "Restaurant_Apple_5";
  Script move = NewScript();
  move.Play().EnterRoom(room);
  move.DragObject(room, 2.0, apple, 0.78 * move.width(), 0.25 * move.height(), 0.5);
  move.LeaveRoom(room, 4.0);
  move.Hold("Map", 2.0, "Canvas/Recover", 0.5);
  RunResult kept = Run(move, kQuickVisit + 4);
  ASSERT_EQ(kept.exitCode, 0);
  ASSERT_EQ(kept.Scenes().back(), "Map");
  const auto movedPlace = LocalPosition(kept.Objects(room)[apple]);
  ASSERT_FALSE(Near(movedPlace, LocalPosition(ShippedRecord(room, apple)))) << "the apple was moved";
  EXPECT_TRUE(kept.HasKey(e2e::RecordsKey(room))) << "half a second is not a reset";

  Script reset = NewScript();
  reset.Play().Hold("Map", 1.0, "Canvas/Recover", 1.5);
  RunResult cleared = Run(reset, 13);
  ASSERT_EQ(cleared.exitCode, 0);
  EXPECT_FALSE(cleared.HasKey(e2e::RecordsKey(room)));
  EXPECT_FALSE(cleared.HasKey(e2e::PlacementsKey(room)));
  EXPECT_FALSE(cleared.HasKey("humaninfo"));
  Json header = cleared.Stored(e2e::HeaderKey(room));
  ASSERT_TRUE(header.is_object());
  EXPECT_EQ(header.value("isInit", true), false);
  EXPECT_EQ(header.value("camLZ", 0.0), -10.0);

  // Entered again, the room is built from its shipped records.
  Script enter = NewScript();
  enter.Play().EnterRoom(room).LeaveRoom(room, 2.0);
  RunResult fresh = Run(enter, kQuickVisit);
  ASSERT_EQ(fresh.exitCode, 0);
  EXPECT_EQ(e2e::FaultLines(fresh), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(fresh));
  EXPECT_TRUE(Near(LocalPosition(fresh.Objects(room)[apple]), LocalPosition(ShippedRecord(room, apple))))
      << Text(LocalPosition(fresh.Objects(room)[apple]));
}

}  // namespace
