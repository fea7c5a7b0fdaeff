// What every room's set-up shares: the mini-game buttons (asked once per visit when guarded, at
// every click when not, and again on the next visit), objects that pass two tests of their room,
// and stored values that do not convert.
#include "PropsFixture.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Other/Toggle.h"

namespace props_test {
namespace {

class RoomSetUpFrameTest : public PropsFixture {};

TEST_F(RoomSetUpFrameTest, GuardedGameButtonsAskOncePerVisitAndAgainOnTheNextVisit) {
  StartOnMap();
  struct Case {
    const char* room;
    const char* scene;
    const char* group;
    bool guarded;
  };
  auto* sounds = Rindle::Manager::SoundManager::Instance();
  // One room of each form; the others share the code path. The loading manager itself refuses
  // a second request while it loads, so a second click shows only in the sound group it loads
  // first: the group is dropped between the clicks and the guarded button does not load it again.
  for (const Case& c : {Case{"PlayGround", "Basketball", "Game/Basketball", true},
                        Case{"MusicRoom", "Piano", "Game/Piano", false}}) {
    SCOPED_TRACE(c.room);
    for (int visit = 0; visit < 2; ++visit) {
      Enter(c.room);
      sounds->UnLoad(c.group);
      const int before = Asked(c.scene);
      Tap("小游戏按键");
      EXPECT_TRUE(sounds->IsLoaded(c.group)) << "the sound group comes first";
      sounds->UnLoad(c.group);
      Tap("小游戏按键");
      EXPECT_EQ(sounds->IsLoaded(c.group), !c.guarded) << "visit " << visit;
      RunUntil([&] { return Active() == c.scene; });
      EXPECT_EQ(Active(), c.scene);
      EXPECT_EQ(Asked(c.scene) - before, 1) << "visit " << visit;
      Leave();
    }
  }
}

TEST_F(RoomSetUpFrameTest, AnObjectPassingTwoTestsGetsBothAndTwoObjectsPassingOneGetOneEach) {
  // A chalk that is also a pen (two rows of the classroom's table), and two chalks of one colour.
  JObject records = JObject::array();
  records.push_back(ShippedRecord("ClassRoom", "地面"));
  JObject penChalk = ShippedRecord("ClassRoom", "教室粉笔2");
  penChalk["componetType"] = 34;
  records.push_back(penChalk);
  JObject twin = ShippedRecord("ClassRoom", "教室粉笔1");
  records.push_back(twin);
  twin["instanceId"] = "ClassRoom_Chalk1_twin";
  records.push_back(twin);
  StoreRoom("ClassRoom", records);
  StartOnMap();
  Enter("ClassRoom");

  BaseComponent* chalk = Obj("教室粉笔2");
  ASSERT_NE(chalk, nullptr);
  ASSERT_GE(chalk->sprites.size(), 1u);
  chalk->Renderer()->SetSprite(nullptr);
  Down(chalk);
  // The pen row shows its first picture; the chalk row chooses it for the blackboards.
  EXPECT_EQ(chalk->Renderer()->sprite(), chalk->sprites[0]);
  ASSERT_EQ(CountRaised("美术室黑板选择颜色"), 1);
  EXPECT_EQ(raised[0].object, chalk);

  raised.clear();
  Down(Obj("教室粉笔1", 0));
  Down(Obj("教室粉笔1", 1));
  ASSERT_EQ(CountRaised("美术室黑板选择颜色"), 2) << "each twin raises its own";
  EXPECT_EQ(raised[0].object, Obj("教室粉笔1", 0));
  EXPECT_EQ(raised[2].object, Obj("教室粉笔1", 1));
}

TEST_F(RoomSetUpFrameTest, AStoredValueThatDoesNotConvertIsReadAsItsDefaultAndTheWalkGoesOn) {
  JObject records = JObject::array();
  records.push_back(ShippedRecord("OfficeRoom", "地面"));
  JObject door = ShippedRecord("OfficeRoom", "办公室橱柜门");
  door["right"] = "sideways";
  records.push_back(door);
  JObject conditioner = ShippedRecord("OfficeRoom", "办公室空调");
  conditioner["a"] = JObject::array({1, 2});
  records.push_back(conditioner);
  records.push_back(ShippedRecord("OfficeRoom", "办公室粉笔0"));
  StoreRoom("OfficeRoom", records);
  StartOnMap();
  Enter("OfficeRoom");

  EXPECT_NEAR(Obj("办公室橱柜门")->LocalPosition().x, 6.1f, 1e-4) << "unreadable \"right\": on the left";
  Tap("办公室橱柜门");
  EXPECT_EQ(Obj("办公室橱柜门")->jObject["right"], true);
  Tap("办公室空调");
  EXPECT_EQ(Obj("办公室空调")->jObject["a"], true) << "unreadable \"a\": it was off";
  Tap("办公室粉笔0");
  EXPECT_EQ(CountRaised("美术室黑板选择颜色"), 1) << "the objects after the bad ones are set up too";
  bool logged = false;
  for (const auto& p : problems) logged = logged || p.find("\"right\" is unreadable") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace props_test
