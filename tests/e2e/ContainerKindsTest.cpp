// Containers that do something with what they take, seen from outside: a bed that grows what is
// sown in it and the drinks machine that fills a cup, each followed across a restart.
#include <string>

#include "Harness.h"

namespace {

using e2e::E2E;
using e2e::Json;
using e2e::RunResult;
using e2e::Script;

class ContainerKinds : public E2E {
 protected:
  // The drawer's characters are pulled up by 80 pixels, so the screen is taller.
  void SetUp() override {
    E2E::SetUp();
    m_width = 240;
    m_height = 135;
  }
  static constexpr double kVisit = 18.0;

  static void Expect(const RunResult& run) {
    ASSERT_EQ(run.exitCode, 0) << run.stderrText.substr(0, 2000);
    EXPECT_EQ(e2e::FaultLines(run), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(run));
  }
};

TEST_F(ContainerKinds, ASownSeedIsStillGrowingAfterARestart) {
  const std::string room = "Laboratory";
  const std::string bed = "Laboratory_Soil_1";
  Script sow = NewScript();
  sow.Play().EnterRoom(room);
  sow.DragObjectTo(room, 2.0, "Laboratory_SunflowerSeed", bed, 0.6);
  sow.LeaveRoom(room, 5.0);
  RunResult first = Run(sow, kVisit + 4);
  Expect(first);
  const Json sown = first.Objects(room)[bed];
  EXPECT_EQ(sown.value("hasSeed", false), true) << sown.dump();
  EXPECT_EQ(sown.value("stageNum", -1), 1);
  EXPECT_EQ(sown.value("plant.name", Json()), "向日葵");

  Script visit = NewScript();
  visit.Play().EnterRoom(room).LeaveRoom(room, 2.0);
  RunResult again = Run(visit, kVisit);
  Expect(again);
  const Json kept = again.Objects(room)[bed];
  EXPECT_EQ(kept.value("hasSeed", false), true);
  EXPECT_EQ(kept.value("stageNum", -1), 1);
  EXPECT_EQ(kept.value("plant.name", Json()), "向日葵");
}

TEST_F(ContainerKinds, ACupFilledAtTheDispenserIsStillFullAfterARestart) {
  const std::string room = "OfficeRoom";
  const std::string cup = "OfficeRoom_Cup_2";
  Script fill = NewScript();
  fill.Play().EnterRoom(room);
  // The office takes touches once its loading panel is gone, about 2.1 s after it opens.
  fill.DragObjectTo(room, 3.0, cup, "OfficeRoom_Dispenser", 0.6);
  fill.LeaveRoom(room, 6.0);
  RunResult first = Run(fill, kVisit + 5);
  Expect(first);
  const Json filled = first.Objects(room)[cup];
  EXPECT_EQ(filled.value("isFull", false), true) << filled.dump();
  EXPECT_EQ(filled.value("containerId", ""), "OfficeRoom_Dispenser");

  // A new process: the cup is still full and still stands under the spout.
  Script visit = NewScript();
  visit.Play().EnterRoom(room).LeaveRoom(room, 2.0);
  RunResult again = Run(visit, kVisit);
  Expect(again);
  const Json kept = again.Objects(room)[cup];
  EXPECT_EQ(kept.value("isFull", false), true) << kept.dump();
  EXPECT_EQ(kept.value("containerId", ""), "OfficeRoom_Dispenser");
  EXPECT_EQ(kept.value("drink_abPath", ""), "Atlas/OfficeRoom/drink/OfficeCup");
}

}  // namespace
