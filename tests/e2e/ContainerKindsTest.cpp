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

  // A record anywhere in the stored room or in what the characters hold.
  static Json Find(const Json& value, const std::string& id) {
    if (value.is_object()) {
      if (value.value("instanceId", "") == id) return value;
      for (auto it = value.begin(); it != value.end(); ++it)
        if (Json hit = Find(it.value(), id); !hit.is_null()) return hit;
    } else if (value.is_array()) {
      for (const auto& v : value)
        if (Json hit = Find(v, id); !hit.is_null()) return hit;
    }
    return nullptr;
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

TEST_F(ContainerKinds, ACupFilledAtTheDispenserIsDrunkByACharacterAfterARestart) {
  const std::string room = "OfficeRoom";
  const std::string cup = "OfficeRoom_Cup_2";
  Script fill = NewScript();
  fill.Play().EnterRoom(room);
  fill.DragObjectTo(room, 2.0, cup, "OfficeRoom_Dispenser", 0.6);
  fill.LeaveRoom(room, 5.0);
  RunResult first = Run(fill, kVisit + 4);
  Expect(first);
  const Json filled = first.Objects(room)[cup];
  EXPECT_EQ(filled.value("isFull", false), true) << filled.dump();
  EXPECT_EQ(filled.value("containerId", ""), "OfficeRoom_Dispenser");

  // A new process: the cup is still full; pulled out of the drawer, a character drinks it when
  // it is brought to its mouth.
  Script give = NewScript();
  give.Play().EnterRoom(room);
  give.TapObject(room, 2.0, "Canvas/Open");
  give.DragObject(room, 3.0, "Kid01", 0.5 * give.width(), 0.8 * give.height(), 0.6);
  give.DragObjectTo(room, 5.0, cup, "小明Kid01/Body", 0.8);
  give.LeaveRoom(room, 8.0);
  RunResult second = Run(give, kVisit + 7);
  Expect(second);
  Json drunk = Find(second.Objects(room)[cup], cup);
  if (drunk.is_null()) drunk = Find(second.Stored("humaninfo"), cup);
  ASSERT_TRUE(drunk.is_object()) << "the cup is in the room or in a hand";
  EXPECT_EQ(drunk.value("isFull", true), false) << drunk.dump();
}

}  // namespace
