// The item kinds seen from outside: a character dressed in a room keeps its outfit and its
// necklace across a restart, and the music room's cat eats what it is given.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Harness.h"

namespace {

using e2e::E2E;
using e2e::Json;
using e2e::RunResult;
using e2e::Script;

// A screen tall enough to pull a character out of the drawer (a finger moved up 80 pixels).
class Items : public E2E {
 protected:
  void SetUp() override {
    E2E::SetUp();
    m_width = 240;
    m_height = 135;
  }
  // Pixels per world unit at this size (the room camera shows 10.8 units of height).
  double Unit() const { return m_height / 10.8; }
  // A carried object hangs one unit above the finger: to land it on a thing, aim below it.
  Script& DropOn(Script& s, const std::string& room, double at, const std::string& what, const std::string& onto) {
    return s.Add({{"scene", room}, {"at", at}, {"dragObject", what}, {"toObject", onto},
                  {"toOffset", {0.0, -Unit()}}, {"duration", 0.6}});
  }
  static constexpr double kVisit = 18.0;
  // A room takes touches once its loading panel is gone, which is up to about 2.7 s after
  // it becomes the active scene.
  static constexpr double kLoaded = 3.0;
};

Json Record(const RunResult& run, const std::string& key, const std::string& id) {
  Json array = run.Stored(key);
  if (array.is_array())
    for (const auto& r : array)
      if (r.is_object() && r.value("instanceId", "") == id) return r;
  return nullptr;
}

std::vector<std::string> WornAccessories(const Json& kid) {
  std::vector<std::string> out;
  if (kid.contains("AccessoryJsons") && kid["AccessoryJsons"].is_array())
    for (const auto& a : kid["AccessoryJsons"]) out.push_back(a.value("instanceId", ""));
  return out;
}

TEST_F(Items, AnOutfitAndANecklaceAreStillWornAfterARestart) {
  const std::string room = "ClassRoom";
  Script first = NewScript();
  first.Play().EnterRoom(room);
  first.TapObject(room, kLoaded, "Canvas/Open");
  first.DragObject(room, kLoaded + 1.0, "Kid01", 0.5 * first.width(), 0.8 * first.height(), 0.6);
  // The open drawer covers the floor, where the outfit and the necklace lie.
  first.TapObject(room, kLoaded + 2.5, "Canvas/Close");
  DropOn(first, room, kLoaded + 4.0, "ClassRoom_Uniform", "Kid01");
  // The necklace sits a little above the waist: dropped with the finger at the feet it
  // hangs there.
  first.DragObjectTo(room, kLoaded + 6.0, "ClassRoom_Necklace", "Kid01", 0.6);
  first.LeaveRoom(room, kLoaded + 8.0);
  RunResult dressed = Run(first, kVisit + 8);
  ASSERT_EQ(dressed.exitCode, 0);
  ASSERT_EQ(dressed.Scenes().back(), "Map");
  EXPECT_EQ(e2e::FaultLines(dressed), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(dressed));
  const Json kid = Record(dressed, "humaninfo", "Kid01");
  ASSERT_TRUE(kid.is_object());
  ASSERT_TRUE(kid["ClothesJson"].is_object()) << kid.dump(1).substr(0, 2000);
  EXPECT_EQ(kid["ClothesJson"].value("name", ""), "校服");
  EXPECT_EQ(kid.value("clothId", ""), "ClassRoom_Uniform");
  EXPECT_EQ(WornAccessories(kid), std::vector<std::string>{"ClassRoom_Necklace"});
  // Worn things are the character's, not the room's.
  EXPECT_FALSE(dressed.Objects(room).count("ClassRoom_Uniform"));
  EXPECT_FALSE(dressed.Objects(room).count("ClassRoom_Necklace"));

  // A new process builds the character from its record: entered and left, it still wears both.
  Script second = NewScript();
  second.Play().EnterRoom(room).LeaveRoom(room, 3.0);
  RunResult again = Run(second, kVisit);
  ASSERT_EQ(again.exitCode, 0);
  EXPECT_EQ(e2e::FaultLines(again), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(again));
  const Json kidAgain = Record(again, "humaninfo", "Kid01");
  ASSERT_TRUE(kidAgain.is_object());
  ASSERT_TRUE(kidAgain["ClothesJson"].is_object());
  EXPECT_EQ(kidAgain["ClothesJson"].value("instanceId", ""), "ClassRoom_Uniform");
  EXPECT_EQ(WornAccessories(kidAgain), std::vector<std::string>{"ClassRoom_Necklace"});
  EXPECT_FALSE(again.Objects(room).count("ClassRoom_Necklace"));
}

TEST_F(Items, TheMusicRoomsCatEatsItsFood) {
  const std::string room = "MusicRoom";
  const std::string food = "MusicRoom_CatFood";
  Script s = NewScript();
  s.Play().EnterRoom(room);
  DropOn(s, room, kLoaded, food, "MusicRoom_Cat");
  // Dropped somewhere without an eater, the bone lies where it fell.
  s.DragObject(room, kLoaded + 2.0, "MusicRoom_Bone", 0.9 * s.width(), 0.5 * s.height(), 0.6);
  s.LeaveRoom(room, kLoaded + 7.0);
  RunResult run = Run(s, kVisit + 8);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.Scenes().back(), "Map");
  EXPECT_EQ(e2e::FaultLines(run), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(run));
  // Eaten, the food comes back at its first place a few seconds later.
  const Json eaten = run.Objects(room)[food];
  ASSERT_TRUE(eaten.is_object());
  EXPECT_NEAR(eaten.value("localPositionX", 0.0), eaten.value("firstlocalPositionX", 1.0), 1e-3) << eaten.dump();
  EXPECT_NEAR(eaten.value("localPositionY", 0.0), eaten.value("firstlocalPositionY", 1.0), 1e-3);
  EXPECT_TRUE(eaten.value("use", false));
  const Json bone = run.Objects(room)["MusicRoom_Bone"];
  ASSERT_TRUE(bone.is_object());
  EXPECT_GT(std::fabs(bone.value("localPositionX", 0.0) - bone.value("firstlocalPositionX", 0.0)), 1.0)
      << "the bone was not eaten and lies where it was dropped";
}

TEST_F(Items, TheCubeKeepsTheShapeItWasLeftInAcrossARestart) {
  const std::string room = "ClassRoom";
  const std::string cube = "ClassRoom_Cube";
  // Three drops on the bare floor right of the chair show its pictures 1, 2 and 3.
  Script first = NewScript();
  first.Play().EnterRoom(room);
  for (int i = 0; i < 3; ++i)
    first.DragObject(room, kLoaded + 1.5 * i, cube, (0.58 + 0.04 * i) * first.width(), 0.1 * first.height(), 0.5);
  first.LeaveRoom(room, kLoaded + 5.5);
  RunResult turned = Run(first, kVisit + 7);
  ASSERT_EQ(turned.exitCode, 0);
  EXPECT_EQ(e2e::FaultLines(turned), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(turned));
  const Json left = turned.Objects(room)[cube];
  ASSERT_TRUE(left.is_object());
  EXPECT_EQ(left.value("i", -1), 3) << left.dump();

  // A new process reads the shape back: the next drop wraps round to picture 1, not 0.
  Script second = NewScript();
  second.Play().EnterRoom(room);
  second.DragObject(room, kLoaded, cube, 0.62 * second.width(), 0.1 * second.height(), 0.5);
  second.LeaveRoom(room, kLoaded + 2.0);
  RunResult again = Run(second, kVisit + 1);
  ASSERT_EQ(again.exitCode, 0);
  EXPECT_EQ(e2e::FaultLines(again), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(again));
  EXPECT_EQ(again.Objects(room)[cube].value("i", -1), 1);
}

}  // namespace
