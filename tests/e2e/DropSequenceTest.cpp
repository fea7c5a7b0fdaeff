// The Restaurant's plate, emptied of its burger and dropped back where it lay, overlaps its
// own range: the drop once put the plate into itself, the room stored it as its own parent
// and container, and every later visit crashed on leaving. Played as a child would, at the
// game's own size and at a small one.
#include <cmath>
#include <string>
#include <vector>

#include "Harness.h"

namespace {

using e2e::E2E;
using e2e::Json;
using e2e::RunResult;
using e2e::Script;

const std::string kRoom = "Restaurant";
const std::string kPlate = "Restaurant_Plate_3";

class DropSequence : public E2E, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    E2E::SetUp();
    m_width = GetParam().first;
    m_height = GetParam().second;
  }
  // A point of the room's view, in fractions of the screen.
  std::pair<double, double> At(double fx, double fy) const { return {fx * m_width, fy * m_height}; }
};

TEST_P(DropSequence, PlateBurgerDeskThenBackLeavesASoundRoom) {
  Script s = NewScript();
  s.Play().EnterRoom(kRoom);
  auto [x1, y1] = At(0.5, 0.28);
  auto [x2, y2] = At(0.31, 0.28);
  auto [x3, y3] = At(0.47, 0.42);
  s.DragObject(kRoom, 2.0, kPlate, x1, y1, 0.2);
  s.DragObject(kRoom, 2.5, "Restaurant_Burger_4", x2, y2, 0.2);
  s.DragObjectTo(kRoom, 3.0, kPlate, "Restaurant_Desk_1", 0.2);
  s.DragObject(kRoom, 3.4, "Restaurant_Desk_1", x3, y3, 0.2);
  // Fingers that left the screen far behind: the drops still land inside the room.
  s.DragObject(kRoom, 3.7, "Restaurant_Broom_14", -1e9, -1e9, 0.2);
  s.DragObject(kRoom, 4.0, "Restaurant_Apple_5", x1, 1e9, 0.2);
  s.Back(kRoom, 4.4);
  s.LeaveRoom(kRoom, 4.8);
  RunResult played = Run(s, 19);
  ASSERT_EQ(played.exitCode, 0) << played.stderrText.substr(0, 3000);
  ASSERT_EQ(played.Scenes().back(), "Map");
  EXPECT_EQ(e2e::FaultLines(played), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(played));
  auto objects = played.Objects(kRoom);
  ASSERT_TRUE(objects.count(kPlate));
  for (const auto& [id, r] : objects) {
    EXPECT_NE(r.value("parentId", ""), id);
    EXPECT_NE(r.value("containerId", ""), id);
  }
  for (const char* id : {"Restaurant_Broom_14", "Restaurant_Apple_5"}) {
    auto p = e2e::LocalPosition(objects[id]);
    EXPECT_LT(std::fabs(p[0]), 20.0) << id << " " << objects[id].dump();
    EXPECT_LT(std::fabs(p[1]), 10.0) << id << " " << objects[id].dump();
  }
  // The plate was put down on something, not left hanging in the air.
  EXPECT_NE(objects[kPlate].value("parentId", "null"), "null") << objects[kPlate].dump();

  // The next start builds the room from that and leaves it again, twice (on a small screen:
  // what matters now is the store, and drawing a large one is slow).
  m_width = 128;
  m_height = 72;
  Script again = NewScript();
  again.Play().EnterRoom(kRoom).LeaveRoom(kRoom, 1.5).EnterRoom(kRoom).LeaveRoom(kRoom, 1.5);
  RunResult visits = Run(again, 30);
  ASSERT_EQ(visits.exitCode, 0) << visits.stderrText.substr(0, 3000);
  EXPECT_EQ(visits.Count(kRoom), 2);
  EXPECT_EQ(visits.Scenes().back(), "Map");
  EXPECT_EQ(e2e::FaultLines(visits), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(visits));
}

INSTANTIATE_TEST_SUITE_P(Sizes, DropSequence, ::testing::Values(std::pair{1920, 1080}, std::pair{128, 72}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
