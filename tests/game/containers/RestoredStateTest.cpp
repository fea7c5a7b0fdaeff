/*
 * Checks state that a room brings back when it is rebuilt: a lid already sitting on its pot, and
 * lights with their switches set. The first test wires the parent, child and container links by
 * hand, then calls Run(1) before it asks the pot anything. The second calls the static ApplyStates
 * on the room directly.
 */
#include "Scripts/Component/Container/MatchedContainer.h"
#include "Scripts/Component/LightComponent.h"
#include "game/containers/ContainersFixture.h"

namespace containers_test {
namespace {

using Rindle::Component::LightComponent;
using Rindle::Component::Container::MatchedContainer;

TEST_F(ContainersTest, ALidRestoredOnItsPotClosesIt) {
  auto* pot = Box<MatchedContainer>("pot", {0, 0, 0}, {3, 2});
  pot->lidnName = "lid";
  auto* lid = Object("lid", {0, 0.4f, 0}, {1, 0.3f}, ComponentType::LidContainer);
  auto* food = Object("food", {0, 0, 0}, {1, 1}, ComponentType::Food);
  auto* spare = Object("spare", {0, 0, 0}, {1, 0.3f}, ComponentType::LidContainer);
  // The spare carries the name the pot looks for, so its refusal comes from the lid already there
  // and not from a wrong name.
  spare->data->name = "lid";
  // As the room builds it: the lid parented to the pot, its record naming the pot.
  lid->transform()->SetParent(pot->transform(), true);
  lid->SetParentComponent(pot);
  pot->children.emplace_back(lid);
  lid->SetContainer(pot);
  Run(1);
  EXPECT_TRUE(pot->Items().ContainsKey("lid"));
  EXPECT_FALSE(pot->CanComeIn(food)) << "closed";
  EXPECT_FALSE(pot->CanComeIn(spare)) << "no second lid";
  pot->ComeOut("lid");
  EXPECT_TRUE(pot->CanComeIn(food)) << "open once the lid is taken off";
}

TEST_F(ContainersTest, TheRoomIsAsBrightAsItsSwitchesSay) {
  auto* off = Object<LightComponent>("off", {0, 0, 0});
  auto* on = Object<LightComponent>("on", {1, 0, 0});
  off->lightState = false;
  off->lightnum = 0.3f;
  on->lightState = true;
  on->lightnum = 0.2f;
  // What memory kept from an earlier visit does not count.
  room->info.brightness = 0.4f;
  // The expected 0.7 is 1 less the 0.3 of the light that is off; the lit light's 0.2 takes nothing
  // away.
  LightComponent::ApplyStates(*room);
  EXPECT_NEAR(room->info.brightness, 0.7f, 1e-5);
}

}  // namespace
}  // namespace containers_test
