/*
 * Exercises the seats a character can be dropped on: a chair or bench, a rocking chair and a
 * slide. Each test builds a seat and its sitters, calls Run(1) so that they are ready, then drives
 * CanComeIn, ComeIn and ComeOut directly and runs time forward to let the moves finish. What is
 * checked is who the sitter's parent is, whether the seat still lists it in Items, and where it
 * comes to rest. The seats that make a sound are checked through the recorded sounds as well.
 */
#include "Scripts/Component/Container/ChairContainer.h"
#include "Scripts/Component/Container/RockingChairContainer.h"
#include "Scripts/Component/Container/SlideContainer.h"
#include "engine/tween/TweenComponents.h"
#include "game/containers/ContainersFixture.h"

namespace containers_test {
namespace {

using Rindle::Component::Container::ChairContainer;
using Rindle::Component::Container::RockingChairContainer;
using Rindle::Component::Container::SlideContainer;

class SeatsTest : public ContainersTest {
 protected:
  // A sitter: 2 tall, centred on its position.
  Thing* Sitter(const std::string& id, engine::Vector3 at, float width = 1) {
    return Object(id, at, {width, 2}, ComponentType::Human);
  }
};

// Chair range: x -0.5..0.5 (a single seat), y 0..0.6; the seat line is its bottom, y 0.
TEST_F(SeatsTest, ChairAcceptsAHumanWhoseBottomIsNearTheSeat) {
  auto* chair = Box<ChairContainer>("chair", {0, 0.3f, 0}, {1, 0.6f});
  struct Case {
    const char* what;
    engine::Vector3 at;  // the sitter's centre; its bottom is 1 lower
    ComponentType kind;
    bool accepted;
  };
  // The seat line is y 0 and the bottom must be less than 1 from it. At 0.9 below, the sitter
  // spans y -0.9 to 1.1 and is taken; at 1 below it spans -1 to 1 and still overlaps the chair, so
  // the distance alone refuses it. The sitter at x 0.6 covers 0.1 to 1.1 and overlaps too, but its
  // centre lies outside -0.5 to 0.5.
  const Case cases[] = {
      {"bottom on the seat", {0, 1, 0}, ComponentType::Human, true},
      {"bottom 0.9 above", {0, 1.9f, 0}, ComponentType::Human, false},  // no overlap any more
      {"bottom 0.9 below", {0, 0.1f, 0}, ComponentType::Human, true},
      {"bottom 1 below", {0, 0, 0}, ComponentType::Human, false},
      {"centre beside the seat", {0.6f, 1, 0}, ComponentType::Human, false},
      {"not a character", {0, 1, 0}, ComponentType::Food, false},
  };
  for (const Case& k : cases) {
    auto* c = Object("c", k.at, {1, 2}, k.kind);
    Run(1);
    EXPECT_EQ(chair->CanComeIn(c), k.accepted) << k.what;
    // The next case reuses the id "c", so the old object has to be gone first; the Run(1) after
    // this lets the destruction take effect.
    engine::Object::Destroy(c->gameObject());
    Run(1);
  }
  auto* kid = Sitter("kid", {0, 1, 0});
  Run(1);
  // The kid stands exactly where the first case was accepted, so only this entry can cause the
  // refusal.
  kid->lastContainers.emplace_back(chair);
  EXPECT_FALSE(chair->CanComeIn(kid)) << "just left it";
}

TEST_F(SeatsTest, SittingTakesATenthOfASecondPerUnit) {
  auto* chair = Box<ChairContainer>("chair", {0, 0.3f, 0}, {1, 0.6f});
  auto* kid = Sitter("kid", {0.2f, 2, 0});
  Run(1);
  chair->ComeIn(kid);
  EXPECT_EQ(kid->parent(), chair);
  EXPECT_TRUE(chair->Items().ContainsKey("kid"));
  // The kid drops from y 2 to y 0, which takes 0.2 s. At 0.15 s it must still be moving, and at
  // 0.25 s it must have arrived.
  RunSeconds(0.15f);
  EXPECT_GT(kid->transform()->position().y, 0.05f) << "still on its way";
  RunSeconds(0.1f);
  EXPECT_NEAR(kid->transform()->position().y, 0, 1e-4) << "2 units in 0.2 s";
  EXPECT_NEAR(kid->transform()->position().x, 0, 1e-4) << "a single seat seats at its centre";
}

TEST_F(SeatsTest, ASecondSitterPushesTheFirstOff) {
  for (bool fallRight : {false, true}) {
    Run(1);
    auto* ground = Floor(-5);
    auto* chair = Box<ChairContainer>("chair", {0, 0.3f, 0}, {1, 0.6f});
    chair->fallRight = fallRight;
    // Half of the 0.8 width is 0.4, so the first sitter lands at -0.5 - 0.4 = -0.9, or with
    // fallRight at -0.5 + 0.4 = -0.1.
    auto* first = Sitter("first", {0, 1, 0}, 0.8f);
    auto* second = Sitter("second", {0, 1, 0});
    Run(1);
    chair->ComeIn(first);
    // Sitting down from y 1 takes 0.1 s, so the first sitter has settled before the second one
    // arrives.
    RunSeconds(0.2f);
    chair->ComeIn(second);
    EXPECT_EQ(second->parent(), chair);
    EXPECT_FALSE(chair->Items().ContainsKey("first"));
    EXPECT_EQ(first->parent(), ground) << "onto the ground";
    // Beside the chair's left edge (-0.5), by half the sitter's width.
    EXPECT_NEAR(first->transform()->position().x, fallRight ? -0.1f : -0.9f, 1e-4) << fallRight;
    engine::Object::Destroy(chair->gameObject());
    engine::Object::Destroy(ground->gameObject());
    engine::Object::Destroy(first->gameObject());
    engine::Object::Destroy(second->gameObject());
    // Empties the room's list so that the second pass starts with only the chair it builds itself.
    room->containers.clear();
  }
}

TEST_F(SeatsTest, ABenchSeatsWhereLetGoPulledHalfWayIn) {
  // Bench range: x -2..2.
  auto* bench = Box<ChairContainer>("bench", {0, 0.3f, 0}, {4, 0.6f});
  // Two wide and centred at -2, it spans -3 to -1. Half of the 1 unit outside is pulled in, which
  // puts the centre at -2 + 0.5 = -1.5. The other sitter spans 0.5 to 1.5, lies wholly on the
  // bench and keeps its x.
  auto* a = Sitter("a", {-2, 1, 0}, 2);  // sticks out 1 on the left
  auto* b = Sitter("b", {1, 1, 0});
  Run(1);
  bench->ComeIn(a);
  bench->ComeIn(b);
  RunSeconds(0.5f);
  EXPECT_NEAR(a->transform()->position().x, -1.5f, 1e-4) << "half a unit in";
  EXPECT_NEAR(b->transform()->position().x, 1.0f, 1e-4);
  EXPECT_TRUE(bench->Items().ContainsKey("a"));
  EXPECT_TRUE(bench->Items().ContainsKey("b"));
}

TEST_F(SeatsTest, RockingChairTakesANewRiderAndRestoresTheOld) {
  Floor(-5);
  auto* chair = Box<RockingChairContainer>("rocker", {0, 0, 0}, {2, 2});
  // Riders are parented to this child and not to the chair itself, so they follow its transform.
  auto* seat = engine::GameObject::Create("yizi");
  seat->transform()->SetParent(chair->transform(), false);
  seat->transform()->SetLocalPosition({0.1f, 0.2f, 0});
  auto* first = Sitter("first", {0, 0.5f, 0});
  auto* second = Sitter("second", {0.3f, 0.5f, 0});
  Run(1);
  first->SetSortingOrder(7);
  ASSERT_TRUE(chair->CanComeIn(first));
  chair->ComeIn(first);
  EXPECT_EQ(first->transform()->parent(), seat->transform());
  EXPECT_EQ(first->transform()->localPosition(), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(first->SortingOrder(), 1);
  EXPECT_EQ(sounds->sounds.back(), "2秋千");
  // Taken before the second rider comes in, so that the comparison below still means the first
  // ride's sound. It is only compared, never followed.
  auto* rocking = chair->sound.get();

  // No ComeOut is called here: ComeIn on a taken chair has to let the old rider go by itself
  // before it seats the new one.
  chair->ComeIn(second);
  EXPECT_EQ(sounds->stopped.front(), rocking) << "the swing stops when its rider leaves";
  EXPECT_EQ(first->SortingOrder(), 0) << "its order back, then placed by the drop (the ground sets 0)";
  EXPECT_NE(first->parent(), chair);
  EXPECT_EQ(second->transform()->parent(), seat->transform());
  EXPECT_TRUE(chair->Items().ContainsKey("second"));
  EXPECT_FALSE(chair->Items().ContainsKey("first"));
}

TEST_F(SeatsTest, RockingChairRestoresASavedRiderOnceThePanelHides) {
  auto* chair = Box<RockingChairContainer>("rocker", {0, 0, 0}, {2, 2});
  auto* seat = engine::GameObject::Create("yizi");
  seat->transform()->SetParent(chair->transform(), false);
  auto* rider = Sitter("rider", {0, 0, 0});
  // As the room builds it: parented to the chair at its saved local place.
  rider->transform()->SetParent(chair->transform(), false);
  rider->transform()->SetLocalPosition({0.25f, 0.5f, 0});
  rider->SetParentComponent(chair);
  chair->children.emplace_back(rider);
  Run(1);
  EXPECT_EQ(rider->transform()->parent(), chair->transform()) << "waits for the panel";
  // This event triggers the move to the seat; the Run(1) before it was not enough. Unlike ComeIn,
  // which puts a rider at local zero, the restore keeps the saved local place.
  Rindle::Seam::RoomServices::Get().hideViewEvent.Invoke();
  EXPECT_EQ(rider->transform()->parent(), seat->transform());
  EXPECT_EQ(rider->transform()->localPosition(), (engine::Vector3{0.25f, 0.5f, 0}));
  EXPECT_TRUE(chair->IsLastContainer(rider));
  EXPECT_EQ(sounds->sounds.back(), "2秋千");
}

TEST_F(SeatsTest, SlideCarriesOneRiderToTheGround) {
  auto* ground = Floor(-5);
  auto* slide = Box<SlideContainer>("slide", {0, 0, 0}, {3, 3});
  auto* path = engine::GameObject::Create("GameObject");
  path->transform()->SetParent(slide->transform(), false);
  auto* tween = path->AddComponent<engine::TweenPath>();
  tween->waypoints = {{1, 1, 0}, {-1, -1, 0}};
  tween->isLocal = true;
  tween->duration = 1;
  // With autoPlay off the path stands still until a rider comes in. With autoKill off the tween
  // outlives its first run and can carry the second rider.
  tween->autoPlay = false;
  tween->autoKill = false;
  auto* rider = Sitter("rider", {0, 0, 0});
  auto* other = Sitter("other", {0.5f, 0, 0});
  Run(1);
  ASSERT_TRUE(slide->CanComeIn(rider));
  slide->ComeIn(rider);
  EXPECT_EQ(rider->transform()->parent(), path->transform());
  EXPECT_EQ(sounds->sounds.back(), "1滑梯滑下");
  RunSeconds(0.3f);
  EXPECT_FALSE(slide->CanComeIn(other)) << "one rider at a time";
  EXPECT_NE(path->transform()->localPosition(), (engine::Vector3{0, 0, 0})) << "the rider moves with the path";
  // Together with the 0.3 s before, this passes the path's 1 s duration, so the end of the ride
  // has been handled: the rider is on the ground and the path is back at zero.
  RunSeconds(1);
  EXPECT_EQ(rider->parent(), ground);
  EXPECT_FALSE(slide->Items().ContainsKey("rider"));
  EXPECT_EQ(path->transform()->localPosition(), (engine::Vector3{0, 0, 0})) << "back at its start";
  EXPECT_TRUE(slide->CanComeIn(other));

  // A rider lifted off during the ride stays with the finger when the path ends.
  slide->ComeIn(other);
  RunSeconds(0.3f);
  slide->ComeOut("other");
  // A spot far from both the path and the ground, so that any move made when the path ends would
  // show.
  other->transform()->SetPosition({7, 7, 0});
  RunSeconds(1);
  EXPECT_EQ(other->parent(), nullptr);
  EXPECT_EQ(other->transform()->position(), (engine::Vector3{7, 7, 0}));
  // The rider has just left the slide and lies on the ground. Both the entry in its list and its
  // place would get it refused, so both are reset before asking whether the slide is free.
  rider->lastContainers.clear();
  rider->transform()->SetPosition({0, 0, 0});
  EXPECT_TRUE(slide->CanComeIn(rider)) << "free again";
}

}  // namespace
}  // namespace containers_test
