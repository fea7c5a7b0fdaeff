/*
 * Checks which container a dropped object goes to and what the different containers do when it
 * enters and leaves. The choice is tested first with fake boxes alone: candidates that accept are
 * sorted by order, then by depth, and the ground is the last resort. After that, real containers
 * stand in a room, where CanComeIn answers without taking the object, ComeIn takes it, and ComeOut
 * releases it by id. Most room tests run one frame after building their objects and before asking
 * anything. Positions are in world units, and an object's place point is the bottom centre of its
 * box, which is why half heights turn up in the numbers.
 */
#include <cmath>

#include "Scripts/Component/Container/CommonContainer.h"
#include "Scripts/Component/Container/ContainerInfo.h"
#include "Scripts/Component/Container/DeskContainer.h"
#include "Scripts/Component/Container/MatchedContainer.h"
#include "Scripts/Component/Container/PlateContainer.h"
#include "Scripts/Component/Container/PointContainer.h"
#include "Scripts/Component/Container/SortingHelper.h"
#include "Scripts/Component/Container/TrashContainer.h"
#include "Scripts/Component/DragDrop.h"
#include "game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

using namespace Rindle::Component::Container;

// A drop target with fixed answers, for the search order alone.
class FakeBox : public IContainer {
 public:
  // Accepting and active by default, so a case spells out only the flags it turns off.
  FakeBox(const char* n, int16_t o, float z, bool accepts = true, bool active = true)
      : name(n), m_order(o), m_z(z), m_accepts(accepts), m_active(active) {}
  int16_t order() override { return m_order; }
  void SetOrder(int16_t v) override { m_order = v; }
  ItemTable& Items() override { return m_items; }
  void SetItems(ItemTable items) override { m_items = std::move(items); }
  void SortingChild() override {}
  bool CanComeIn(BaseComponent*) override { return m_accepts; }
  bool IsActive() override { return m_active; }
  void ComeIn(BaseComponent*) override {}
  void ComeOut(const std::string&) override {}
  // Only the centre's z matters here, as the depth that breaks a tie between equal orders.
  engine::Bounds GetRange() override { return engine::Bounds({0, 0, m_z}, {1, 1, 0}); }
  std::string name;

 private:
  int16_t m_order;
  float m_z;
  bool m_accepts, m_active;
  ItemTable m_items;
};

// The cast holds only while the list is built from FakeBox objects. A space follows each name, the
// last one too, so expected strings end in a space and an empty list gives "".
std::string Names(const std::vector<ContainerInfo>& list) {
  std::string out;
  for (auto& i : list) out += static_cast<FakeBox*>(i.container)->name + " ";
  return out;
}

TEST(DropOrder, CandidatesSortByOrderThenNearerDepth) {
  struct Case {
    const char* what;
    std::vector<FakeBox> room, hands;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"higher order wins wherever it stands", {{"a", 0, -5}, {"b", 10, 9}}, {}, "b a "},
      {"equal order: smaller z first, listed second", {{"far", 3, 2}, {"near", 3, 1}}, {}, "near far "},
      {"three with equal order", {{"m", 0, 0.5f}, {"f", 0, 1}, {"n", 0, -1}}, {}, "n m f "},
      {"ground's -100 below everything", {{"ground", -100, -50}, {"shelf", 0, 50}}, {}, "shelf ground "},
      {"refusing containers are left out", {{"no", 99, 0, false}, {"yes", 0, 0}}, {}, "yes "},
      {"inactive room containers are left out", {{"off", 99, 0, true, false}, {"on", 0, 0}}, {}, "on "},
      {"hands are asked without the active test", {{"shelf", 1, 0}}, {{"hand", 0, -9, true, false}}, "shelf hand "},
      {"a hand with a higher order beats a shelf", {{"shelf", 0, 0}}, {{"head", 5, 0}}, "head shelf "},
      {"nothing accepts", {{"no", 1, 0, false}}, {{"no2", 1, 0, false}}, ""},
  };
  // Each case is copied because the search needs non-const boxes. Pointers are taken once both
  // vectors are complete, so they stay valid for the call.
  for (auto c : cases) {
    std::vector<IContainer*> room, hands;
    for (auto& b : c.room) room.push_back(&b);
    for (auto& b : c.hands) hands.push_back(&b);
    // The dropped object can be null because FakeBox never looks at it.
    EXPECT_EQ(Names(ContainerInfo::GetContainers(nullptr, room, hands)), c.expected) << c.what;
  }
}

TEST(DropOrder, CompareToSigns) {
  FakeBox a("a", 1, 0), b("b", 1, 0), c("c", 2, 5), d("d", 1, -1);
  // Minus one means tried earlier. c beats a by order 2 against 1 despite its greater depth of 5;
  // d ties with a on order and wins by its smaller z of -1.
  EXPECT_EQ(ContainerInfo(&a).CompareTo(ContainerInfo(&b)), 0);
  EXPECT_EQ(ContainerInfo(&c).CompareTo(ContainerInfo(&a)), -1);
  EXPECT_EQ(ContainerInfo(&a).CompareTo(ContainerInfo(&c)), 1);
  EXPECT_EQ(ContainerInfo(&d).CompareTo(ContainerInfo(&a)), -1);
  FakeBox ground("g", -100, 0);
  // The order is signed, and the ground's -100 must come through unchanged to keep it behind
  // ordinary containers.
  EXPECT_EQ(ContainerInfo(&ground).order, -100);
}

TEST_F(ObjectsTest, NoAcceptingContainerFallsBackToTheGround) {
  auto* ground = Floor(0);
  auto* shelf = Box<CommonContainer>("shelf", {50, 50, 0}, {2, 1});
  auto* cup = Object("cup", {0, 5, 0});
  Run(1);
  // The shelf stands at (50, 50), far from the cup at (0, 5), so it is refused by place and not by
  // kind.
  EXPECT_FALSE(shelf->CanComeIn(cup));
  EXPECT_EQ(ContainerInfo::GetContainer(cup), static_cast<IContainer*>(ground));
  // Without a floor below it the ground's own test refuses, but it still takes the drop.
  auto* lost = Object("lost", {0, 500, 0});
  lost->transform()->SetPosition({0, -500, 0});
  // The search still returns the ground when no container accepts, so here the caller gets a
  // container and not null.
  EXPECT_EQ(ContainerInfo::GetContainer(lost), static_cast<IContainer*>(ground));
  EXPECT_TRUE(Logged("未检索到任何容器!已返回该场景的地面"));
}

TEST_F(ObjectsTest, SortByZAssignsOrdersByDepth) {
  std::vector<BaseComponent*> list;
  for (float z : {3.0f, 1.0f, 2.0f}) list.push_back(Object("z" + std::to_string(int(z)), {0, 0, z}));
  // Reads the orders back through the room's table in the order z3, z1, z2, whatever SortByZ has
  // done to the list itself. The lookup is dereferenced unchecked, so these ids must be
  // registered.
  auto orders = [&] {
    std::vector<int> out;
    for (const char* id : {"z3", "z1", "z2"}) out.push_back((*room->allComponets.TryGet(id))->SortingOrder());
    return out;
  };
  SortingHelper::SortByZ(list, false);
  // With false the deepest comes first, counted from 0: z 3 gets 0, z 2 gets 1, z 1 gets 2.
  EXPECT_EQ(orders(), (std::vector<int>{0, 2, 1}));
  SortingHelper::SortByZ(list, true);
  // With true the count starts at 1 and rises with z: z 1 gets 1, z 2 gets 2, z 3 gets 3.
  EXPECT_EQ(orders(), (std::vector<int>{3, 1, 2}));
  std::vector<BaseComponent*> empty;
  // An empty list has no first element to read, so this must simply return.
  SortingHelper::SortByZ(empty, false);
}

// ---- the common bookkeeping -------------------------------------------------------------------

TEST_F(ObjectsTest, ComeInTwiceRaisesOnceAndComeOutReleases) {
  auto* desk = Box<DeskContainer>("desk", {0, 0, 0}, {4, 2});
  auto* cup = Object("cup", {0, 0, 0});
  Run(1);
  int in = 0, out = 0;
  desk->onComeIn.AddListener([&](BaseComponent*) { ++in; });
  desk->onComeOut.AddListener([&](BaseComponent*) { ++out; });
  desk->ComeIn(cup);
  // The second entry is logged and dropped: no event, and no second record in lastContainers.
  desk->ComeIn(cup);
  EXPECT_EQ(in, 1);
  EXPECT_TRUE(Logged("desk" "cup" "已经有了一个！！"));
  EXPECT_EQ(cup->data->containerId, "desk");
  EXPECT_EQ(cup->lastContainers.size(), 1u);
  EXPECT_EQ(cup->parent(), desk);
  // An id the desk does not hold is ignored without an event, and so is the second release of the
  // cup below.
  desk->ComeOut("nobody");
  EXPECT_EQ(out, 0);
  desk->ComeOut("cup");
  desk->ComeOut("cup");
  EXPECT_EQ(out, 1);
  // The released state is written as the text "null", not as an empty string, and code that
  // compares ids depends on that.
  EXPECT_EQ(cup->data->containerId, "null");
  EXPECT_EQ(cup->data->parentId, "null");
  EXPECT_EQ(cup->transform()->parent(), nullptr);
  // The release keeps this record of where the object has been. A CommonContainer refuses an
  // object that still lists it there.
  EXPECT_EQ(cup->lastContainers.size(), 1u);
}

TEST_F(ObjectsTest, RangeTests) {
  // Range: x -1..1, y -0.5..0.5.
  auto* c = Box<CommonContainer>("c", {0, 0, 0}, {2, 1});
  // The object is 1 by 1, so its bottom is 0.5 below its centre and its left edge 0.5 to the left.
  // At x 1.5 that edge is at 1.0 and just touches the range, which counts as inside.
  auto* o = Object("o", {0, 0, 0}, {1, 1});
  Run(1);
  struct Case {
    const char* what;
    engine::Vector3 at;
    bool inX, inY, onBottom05, onTop05;
  };
  // OnBottom takes distances from 0 up to but not including 0.5, measured from the range's bottom.
  // OnTop does include 0.5: at y 1.5 the object's bottom is at 1.0, exactly 0.5 above the top at
  // 0.5.
  const Case cases[] = {
      {"centred, bottoms level", {0, 0, 0}, true, true, true, false},
      {"touching the right edge", {1.5f, 0, 0}, true, true, true, false},
      {"just past the right edge", {1.51f, 0, 0}, false, true, true, false},
      {"bottom below the range bottom", {0, -0.1f, 0}, true, true, false, false},
      {"bottom 0.4 above the range bottom", {0, 0.4f, 0}, true, true, true, false},
      {"bottom 0.5 above the range bottom", {0, 0.5f, 0}, true, true, false, false},
      {"bottom exactly 0.5 above the top", {0, 1.5f, 0}, true, false, false, true},
      {"bottom 0.6 above the top", {0, 1.6f, 0}, true, false, false, false},
  };
  for (auto& k : cases) {
    o->transform()->SetPosition(k.at);
    EXPECT_EQ(c->InRange_X(o), k.inX) << k.what;
    EXPECT_EQ(c->InRange_Y(o), k.inY) << k.what;
    EXPECT_EQ(c->OnBottom(o, 0.5f), k.onBottom05) << k.what;
    EXPECT_EQ(c->OnTop(o, 0.5f), k.onTop05) << k.what;
  }
  // A distance of 0 is not a valid argument: the answer is false and the problem is logged.
  EXPECT_FALSE(c->OVBottom(o, 0));
  EXPECT_TRUE(Logged("dis参数非法！"));
}

TEST_F(ObjectsTest, RayNeedsThePlacePointInsideTheCollider) {
  auto* desk = Box<DeskContainer>("desk", {0, 0, 0}, {4, 2});
  auto* o = Object("o", {0, -1.3f, 0}, {1, 1});
  Run(1);
  // The box overlaps the desk's range from below, but its place point (bottom centre, y -1.8)
  // lies outside.
  EXPECT_TRUE(desk->InRange(o));
  EXPECT_FALSE(desk->Ray(o));
  o->transform()->SetPosition({0, 0.2f, 0});
  // The place point is stored, so it is dropped after the move. The new one lies at 0.2 - 0.5 =
  // -0.3, inside the desk's -1 to 1.
  o->_placePoint.reset();
  EXPECT_TRUE(desk->Ray(o));
}

TEST_F(ObjectsTest, ContainerWithoutColliderReadsZeroWidthAndRefuses) {
  auto* go = engine::GameObject::Create("bare");
  auto* c = go->AddComponent<CommonContainer>();
  auto* o = Object("o", {0, 0, 0});
  EXPECT_EQ(*c->Width(), 0.0f);
  // NaN is not equal even to itself, so this needs isnan and not a comparison.
  EXPECT_TRUE(std::isnan(*c->Hight()));
  EXPECT_FALSE(c->IsActive());
  // With no collider to measure, each test has to answer no and not fail.
  EXPECT_FALSE(c->InRange(o));
  EXPECT_FALSE(c->Ray(o));
}

// ---- common container -------------------------------------------------------------------------

TEST_F(ObjectsTest, CommonContainerAcceptance) {
  auto* shelf = Box<CommonContainer>("shelf", {0, 0, 0}, {4, 1});
  auto* o = Object("o", {0, 0.2f, 0}, {1, 1});
  Run(1);
  EXPECT_TRUE(shelf->CanComeIn(o));
  // From here one condition changes at a time and is mostly put back, so each refusal has a single
  // cause.
  shelf->state = ContainerComponent::ContainerState::Off;
  EXPECT_FALSE(shelf->CanComeIn(o)) << "off refuses everything";
  shelf->state = ContainerComponent::ContainerState::On;
  o->data->componetType = ComponentType::Human;
  EXPECT_FALSE(shelf->CanComeIn(o)) << "kind not allowed";
  // The kind stays Human to the end, so the limit is left off and the later answers depend on
  // other rules.
  shelf->limitType = false;
  EXPECT_TRUE(shelf->CanComeIn(o)) << "any kind without the kind limit";
  o->lastContainers.emplace_back(shelf);
  EXPECT_FALSE(shelf->CanComeIn(o)) << "just pushed out of it";
  o->lastContainers.clear();
  o->data->use = false;
  EXPECT_FALSE(shelf->CanComeIn(o)) << "not in use";
  o->data->use = true;
  // Five wide on a shelf of four. Turning limitSize off below lets the same object in, so width
  // was the only obstacle.
  auto* wide = Object("wide", {0, 0.2f, 0}, {5, 1});
  EXPECT_FALSE(shelf->CanComeIn(wide)) << "limit None: the width must fit";
  shelf->limitSize = false;
  EXPECT_TRUE(shelf->CanComeIn(wide));
}

TEST_F(ObjectsTest, CommonContainerTuneUpAndBounce) {
  auto* shelf = Box<CommonContainer>("shelf", {0, 0, 0}, {4, 1});
  // This mode shifts an object sideways only as far as it sticks out. The right edge at 1.8 + 0.5
  // = 2.3 passes the shelf's edge at 2, so the object ends 0.3 further left, at 1.5; one already
  // inside keeps its x.
  shelf->fallX = FallX::Tune_up;
  auto* over = Object("over", {1.8f, 0.3f, 0}, {1, 1});   // right edge at 2.3: 0.3 over
  auto* inside = Object("inside", {0.5f, 0.3f, 0}, {1, 1});
  Run(1);
  shelf->ComeIn(over);
  shelf->ComeIn(inside);
  // The landing is a timed move, so the final positions can be read only after it has finished.
  RunSeconds(0.5f);
  EXPECT_NEAR(over->transform()->position().x, 1.5f, 1e-3);
  EXPECT_NEAR(inside->transform()->position().x, 0.5f, 1e-3);
  // Landed with the place point (box bottom) on the range's bottom line (y -0.5).
  EXPECT_NEAR(over->transform()->position().y, 0.0f, 1e-3);
  EXPECT_EQ(shelf->Items().Count(), 2u);

  shelf->bounce = true;
  auto* high = Object("high", {0, 6, 0}, {1, 1});
  shelf->ComeIn(high);
  // The place point starts at 6 - 0.5 = 5.5 and lands at -0.5, a fall of 6, which gives about 0.63
  // seconds. The duration grows with the square root of the height.
  float expected = std::sqrt(6.0f / 15.0f);
  // Can be read at once, since ComeIn has already set up the move.
  EXPECT_NEAR(high->MoveTween().Duration(), expected, 1e-4);
}

TEST_F(ObjectsTest, CommonContainerRecordRoundTrip) {
  auto* shelf = Box<CommonContainer>("shelf", {0, 0, 0}, {4, 1});
  shelf->JudgeDir = Direction::Top;
  shelf->fallX = FallX::FallCenter;
  shelf->allowTypes = {ComponentType::Cup, ComponentType::Book};
  shelf->SetOrder(7);
  shelf->state = ContainerComponent::ContainerState::Off;
  // SaveData fills jObject from the fields and GetData does the reverse, so the copy below sees
  // nothing of the shelf but this record.
  shelf->SaveData();
  auto saved = shelf->jObject;
  EXPECT_EQ(saved["order"], 7);
  EXPECT_EQ(saved["cc1"], 2);
  // Kinds are saved as plain numbers, so renumbering ComponentType would change what stored
  // records mean.
  EXPECT_EQ(saved["AllowTypes"], (Rindle::Model::JObject::array({38, 45})));
  // JSON has no number for infinity, so it is stored as text and must be read back as an infinite
  // float.
  EXPECT_EQ(saved["dis"], "Infinity");
  auto* copy = Box<CommonContainer>("copy", {0, 0, 0}, {4, 1});
  copy->jObject = saved;
  copy->GetData();
  EXPECT_EQ(copy->JudgeDir, Direction::Top);
  EXPECT_EQ(copy->fallX, FallX::FallCenter);
  EXPECT_EQ(copy->order(), 7);
  EXPECT_EQ(copy->state, ContainerComponent::ContainerState::Off);
  EXPECT_TRUE(std::isinf(copy->dis));
  EXPECT_EQ(copy->allowTypes, shelf->allowTypes);
  // Never set in this test: the largest 32-bit int is the default and has to survive the round
  // trip.
  EXPECT_EQ(copy->limitCount, 2147483647);
}

// ---- plate, point, matched, trash, desk ---------------------------------------------------------

TEST_F(ObjectsTest, PlateTakesOneCupOrPlateButAnyFood) {
  auto* plate = Box<PlateContainer>("plate", {0, 0, 0}, {3, 1});
  auto* cup = Object("cup", {0, 0, 0}, {1, 1}, ComponentType::Cup);
  auto* cup2 = Object("cup2", {0, 0, 0}, {1, 1}, ComponentType::Cup);
  auto* dish = Object("dish", {0, 0, 0}, {1, 1}, ComponentType::Plate);
  auto* food = Object("food", {0, 0, 0}, {1, 1}, ComponentType::Food);
  Run(1);
  EXPECT_EQ(plate->order(), 50);
  ASSERT_TRUE(plate->CanComeIn(cup));
  plate->ComeIn(cup);
  // A cup on the plate keeps out another cup or a dish, while food can still join it.
  EXPECT_FALSE(plate->CanComeIn(cup2));
  EXPECT_FALSE(plate->CanComeIn(dish));
  EXPECT_TRUE(plate->CanComeIn(food));
  plate->ComeOut("cup");
  ASSERT_TRUE(plate->CanComeIn(dish));
  plate->ComeIn(dish);
  EXPECT_TRUE(plate->havePlate);
  // A dish closes the plate to food as well, until ComeOut clears havePlate.
  EXPECT_FALSE(plate->CanComeIn(food));
  plate->ComeOut("dish");
  EXPECT_FALSE(plate->havePlate);
}

TEST_F(ObjectsTest, FoodTakenOffAHeldPlateComesBackIntoTheRoom) {
  auto* plate = Box<PlateContainer>("plate", {0, 0, 0}, {3, 1});
  auto* food = Object("food", {0, 0, 0});
  Run(1);
  plate->ComeIn(food);
  // As when the plate is held in a hand: its contents left the room's tables.
  room->allJObjectDatas.Remove("food");
  room->allDatas.Remove("food");
  room->allComponets.Remove("food");
  // Marks the food as travelling outside the room's tables, the state that ComeOut has to undo.
  food->hasQuote = true;
  // Must put the food back into all three tables and clear the mark, or the room would no longer
  // know an object lying in it.
  plate->ComeOut("food");
  EXPECT_TRUE(room->allJObjectDatas.ContainsKey("food"));
  EXPECT_TRUE(room->allDatas.ContainsKey("food"));
  EXPECT_TRUE(room->allComponets.ContainsKey("food"));
  EXPECT_FALSE(food->hasQuote);
}

TEST_F(ObjectsTest, FoodDroppedOnAPlateInAHandTravelsWithTheCharacter) {
  auto* hand = Object("hand", {0, 0, 0});
  auto* plate = Box<PlateContainer>("plate", {0, 0, 0}, {3, 1});
  auto* food = Object("food", {0, 0, 0});
  auto* crumb = Object("crumb", {0, 0, 0});
  Rindle::Component::DragDrop::SetParent(*plate, hand);
  Rindle::Component::DragDrop::SetParent(*crumb, food);
  // The plate's parent and this hand must both be set before ComeIn, which decides then whether
  // the plate is being held.
  services->hand = hand;
  Run(1);
  plate->ComeIn(food);
  EXPECT_TRUE(food->hasQuote);
  // What applies to the food applies to what sits on it: the crumb is marked and leaves the tables
  // too, though only the food was dropped.
  EXPECT_TRUE(crumb->hasQuote);
  for (const char* id : {"food", "crumb"}) {
    EXPECT_FALSE(room->allJObjectDatas.ContainsKey(id)) << id;
    EXPECT_FALSE(room->allComponets.ContainsKey(id)) << id;
  }
}

TEST_F(ObjectsTest, PointContainerLimitAndAnchors) {
  auto* pc = Box<PointContainer>("pc", {0, 0, 0}, {6, 2});
  auto* points = engine::GameObject::Create("points");
  points->transform()->SetParent(pc->transform(), false);
  auto* anchor = engine::GameObject::Create("apple");
  // Anchors are found by name among the children of points, so this one serves objects called
  // apple.
  anchor->transform()->SetParent(points->transform(), false);
  anchor->transform()->SetLocalPosition({1, 0.5f, 0.25f});
  auto* common = engine::GameObject::Create("point");
  common->transform()->SetParent(pc->transform(), false);
  pc->points = engine::Ref<engine::Transform>(points->transform());
  pc->commonPoint = engine::Ref<engine::Transform>(common->transform());
  pc->limitCount = 2;
  auto* a = Object("apple", {0, 0, 0});
  auto* b = Object("b", {0, 0, 0});
  // The id stays "b"; only the name is changed, and the name is what finds the anchor.
  b->data->name = "apple";
  auto* c = Object("c", {0, 0, 0});
  c->data->name = "apple";
  auto* pear = Object("pear", {0, 0, 0});
  Run(1);
  EXPECT_FALSE(pc->CanComeIn(pear)) << "no anchor of that name";
  pc->ComeIn(a);
  // The object takes over the anchor's local position in full, depth included.
  EXPECT_EQ(a->transform()->localPosition(), (engine::Vector3{1, 0.5f, 0.25f}));
  pc->ComeIn(b);
  // c has a matching name, so only the count of two can refuse it.
  EXPECT_FALSE(pc->CanComeIn(c)) << "limit of two";
  pc->mode = PointContainer::PointMode::UseType;
  // UseType looks for an anchor named after the object's kind, here Food, and falls back to
  // commonPoint when there is none.
  EXPECT_EQ(pc->GetRefernce(pear), common->transform()) << "no child named Food";

  // An empty record shows how GetData treats absent keys: the limit of 2 is overwritten with 0,
  // while the mode keeps its value.
  pc->jObject = Rindle::Model::JObject::object();
  pc->GetData();
  EXPECT_EQ(pc->limitCount, 0) << "lc absent: no limit";
  EXPECT_EQ(pc->mode, PointContainer::PointMode::UseType) << "mode only read when present";
}

TEST_F(ObjectsTest, PotWithLidOn) {
  auto* pot = Box<MatchedContainer>("pot", {0, 0, 0}, {3, 2});
  pot->lidnName = "lid";
  auto* lid = Object("lid", {0.69f, 0, 0}, {1, 1}, ComponentType::LidContainer);
  auto* other = Object("otherlid", {0, 0, 0}, {1, 1}, ComponentType::LidContainer);
  auto* food = Object("food", {0, 0, 0}, {1, 1}, ComponentType::Food);
  Run(1);
  // This lid lies at the pot's centre, so distance cannot be the reason for the refusal.
  EXPECT_FALSE(pot->CanComeIn(other)) << "another lid's name";
  lid->transform()->SetPosition({0.7f, 0, 0});
  // The distance must be below 0.7: 0.7 is refused and 0.69 is taken.
  EXPECT_FALSE(pot->CanComeIn(lid)) << "0.7 away";
  lid->transform()->SetPosition({0.69f, 0, 0});
  ASSERT_TRUE(pot->CanComeIn(lid));
  pot->ComeIn(lid);
  EXPECT_FALSE(pot->CanComeIn(food)) << "lid on";
  EXPECT_EQ(lid->SortingOrder(), 1 + 5);
  // The lid also moves to a smaller local z, nearer than the pot, and not only to a higher sorting
  // order.
  EXPECT_EQ(lid->transform()->localPosition().z, -1);
  pot->ComeOut("lid");
  // Taking the lid off opens the pot again, so the closed state must be cleared in ComeOut.
  EXPECT_TRUE(pot->CanComeIn(food));
  lid->transform()->SetPosition({0, 0, 0});
  EXPECT_TRUE(pot->CanComeIn(lid));
}

TEST_F(ObjectsTest, TrashAcceptance) {
  // Bin range y -1..1.
  auto* bin = Box<TrashContainer>("bin", {0, 0, 0}, {2, 2});
  Run(1);
  struct Case {
    const char* what;
    ComponentType kind;
    float bottomAboveBinBottom;
    bool accepted;
  };
  // The height limit lies between 1.7 and 1.8 above the bin's bottom, and anything below that
  // bottom is refused. The last five cases hang at 0.5, a height that suits food, so their kind
  // alone decides.
  const Case cases[] = {
      {"food 1.7 above", ComponentType::Food, 1.7f, true},
      {"food 1.8 above", ComponentType::Food, 1.8f, false},
      {"food below the bin's bottom", ComponentType::Food, -0.1f, false},
      {"a character", ComponentType::Human, 0.5f, false},
      {"an animal", ComponentType::Animals, 0.5f, false},
      {"a desk", ComponentType::Desk, 0.5f, false},
      {"an outfit", ComponentType::Cloths, 0.5f, false},
      {"an accessory", ComponentType::Accessory, 0.5f, false},
  };
  // Numbers the ids, because the room's tables are keyed by id.
  int n = 0;
  for (auto& k : cases) {
    // Turns the wanted height of the bottom into a centre: bin bottom -1, plus the height, plus
    // half the object's 0.5. For 1.7 that gives y 0.95.
    auto* o = Object("o" + std::to_string(n++), {0, -1 + k.bottomAboveBinBottom + 0.25f, 0}, {0.5f, 0.5f}, k.kind);
    EXPECT_EQ(bin->CanComeIn(o), k.accepted) << k.what;
  }
}

TEST_F(ObjectsTest, DeskKeepsThePlaceAndSortsByDepth) {
  auto* desk = Box<DeskContainer>("desk", {0, 0, 0}, {6, 2});
  desk->allowTypes = {ComponentType::Food};
  auto* back = Object("back", {-1, 0.5f, 0});
  auto* front = Object("front", {1, -0.5f, 0});
  Run(1);
  ASSERT_TRUE(desk->CanComeIn(front));
  desk->ComeIn(back);
  desk->ComeIn(front);
  // The desk leaves x where the object was dropped and does not centre or shift it.
  EXPECT_NEAR(back->transform()->position().x, -1, 1e-5);
  // Depth from the sort point (the box bottom): back 0.5 - 0.5 = 0, front -0.5 - 0.5 = -1.
  EXPECT_NEAR(back->transform()->localPosition().z, 0.0f, 1e-5);
  EXPECT_NEAR(front->transform()->localPosition().z, -1.0f, 1e-5);
  // Greater depth gets the lower order: back at 0 is sorted 0 and front at -1 is sorted 1.
  EXPECT_EQ(back->SortingOrder(), 0);
  EXPECT_EQ(front->SortingOrder(), 1);
  desk->ComeOut("front");
  // Leaving the desk gives back the order the object had before, and lastOrder shows the same 0.
  EXPECT_EQ(front->SortingOrder(), 0);
  EXPECT_EQ(front->lastOrder, 0);
}

}  // namespace
}  // namespace objects_test
