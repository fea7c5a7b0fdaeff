// The --input player's names for room objects and characters: record names and instanceIds of
// the shown room, characters standing in the room, and characters resting in the drawer.
#include "../rooms/RoomFixture.h"
#include "DrawerRoomFixture.h"
#include "Scripts/GameRegistration.h"

namespace {

using Rindle::FindInputTarget;
using Rindle::Model::JObject;
using resolver_test::DrawerRoomTest;

class RoomTargetTest : public rooms_test::RoomTest {
 protected:
  // Two desks sharing a record name, a lamp, and a hidden poster.
  void WriteRestaurant() {
    JObject ground = Record("R_Ground", "RoomObject", 6);
    JObject deskA = Record("R_DeskA", "RoomObject", 0, "R_Ground");
    deskA["name"] = "desk";
    JObject deskB = Record("R_DeskB", "RoomObject", 0, "R_Ground");
    deskB["name"] = "desk";
    deskB["localPositionX"] = 4.0;
    JObject lamp = Record("R_Lamp", "RoomObject", 0, "R_Ground");
    lamp["name"] = "lamp";
    JObject poster = Record("R_Poster", "RoomObject", 0, "R_Ground");
    poster["name"] = "poster";
    WriteAsset("TextAsset/DefaultInfo/Restaurant.json", Array({ground, deskA, deskB, lamp, poster}));
  }
  engine::Transform* Live(const std::string& id) {
    auto* ref = Room("Restaurant")->allComponets.TryGet(id);
    return ref && *ref ? (*ref)->transform() : nullptr;
  }
};

TEST_F(RoomTargetTest, RoomObjectsAnswerToTheirRecordNameOrInstanceId) {
  WriteRestaurant();
  BuildScene();
  StartManager();
  EXPECT_EQ(FindInputTarget("lamp"), nullptr) << "no room is shown yet";
  Enter("Restaurant");
  ASSERT_NE(Live("R_Lamp"), nullptr);
  Live("R_Poster")->gameObject()->SetActive(false);

  struct Case {
    const char* name;
    const char* expect;  // instanceId of the answer, "" for none
  } cases[] = {
      {"lamp", "R_Lamp"},     {"R_Lamp", "R_Lamp"},    {"desk", "R_DeskA"},  // the first of a shared name
      {"R_DeskB", "R_DeskB"}, {"poster", ""},          {"R_Poster", ""},     // hidden objects wait
      {"chair", ""},          {"", ""},
  };
  for (const Case& c : cases) {
    engine::Transform* expect = *c.expect ? Live(c.expect) : nullptr;
    EXPECT_EQ(FindInputTarget(c.name), expect) << c.name;
  }

  // A destroyed object no longer answers; the next of its name does.
  engine::Object::Destroy(Live("R_DeskA")->gameObject());
  EXPECT_EQ(FindInputTarget("desk"), Live("R_DeskB"));

  Leave("Restaurant");
  EXPECT_EQ(FindInputTarget("lamp"), nullptr);
}

TEST_F(DrawerRoomTest, ACharacterInTheDrawerIsTappedOnItsSlotOneInTheRoomOnItself) {
  auto* resting = Kid("xiaoming", "H_1", 1);
  auto* standing = Kid("xiaohong", "H_2", 3);
  drawer->AddCharacter(resting);
  Run(20);
  Rindle::View::CharacterUIItem* slot = drawer->FindItem(resting);
  ASSERT_NE(slot, nullptr);
  for (const char* name : {"xiaoming", "H_1"}) EXPECT_EQ(FindInputTarget(name), slot->transform()) << name;
  for (const char* name : {"xiaohong", "H_2"}) EXPECT_EQ(FindInputTarget(name), standing->transform()) << name;

  // Dragged out of the drawer into the room, the character answers itself.
  drawer->RemoveCharacter(resting);
  EXPECT_EQ(FindInputTarget("xiaoming"), nullptr) << "still under its hidden slot";
  resting->transform()->SetParent(nullptr);
  EXPECT_EQ(FindInputTarget("xiaoming"), resting->transform());
  standing->gameObject()->SetActive(false);
  EXPECT_EQ(FindInputTarget("xiaohong"), nullptr);
}

}  // namespace
