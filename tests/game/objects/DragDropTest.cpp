/*
 * Follows a room object from the moment it is let go: landing on the ground, a cliff or a bin,
 * being disposed of, being pulled back into view, and full drags made of simulated touches. The
 * landing tests ask a container CanComeIn and then call ComeIn, because the answer also leaves
 * data on the object that the landing uses. Frames are then run by hand until the movement is
 * over, and positions, parents, sorting orders and the room's tables are compared. Sounds and
 * effects are read from the fixture's recording services. The drag tests at the end go through the
 * touch manager, one touch per frame.
 */
#include <cmath>

#include "Scripts/Component/Container/ContainerInfo.h"
#include "Scripts/Component/Container/DeskContainer.h"
#include "Scripts/Component/Container/EdgeContainer.h"
#include "Scripts/Component/Container/PlateContainer.h"
#include "Scripts/Component/Container/TrashContainer.h"
#include "Scripts/Component/CupComponent.h"
#include "Scripts/Component/DragDrop.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

using namespace Rindle::Component::Container;
using Rindle::Component::DragDrop;

// ---- the ground -----------------------------------------------------------------------------------

TEST_F(ObjectsTest, DroppedAboveTheFloorFallsOntoItWithABounce) {
  auto* ground = Floor(0);
  auto* cup = Object("cup", {2, 5.5f, 3}, {1, 1}, ComponentType::Cup);  // bottom 5 above the floor
  Run(1);
  // Starts from an order other than 0, so that the 0 checked after ComeIn shows a real reset.
  cup->SetSortingOrder(9);
  ASSERT_TRUE(ground->CanComeIn(cup));
  // Both values are already set here, before ComeIn: the object is above the floor line, and the
  // point it will move to lies on that line.
  EXPECT_TRUE(cup->uponGround);
  EXPECT_NEAR(cup->movePoint.y, 0, 1e-4);
  ground->ComeIn(cup);
  EXPECT_EQ(cup->SortingOrder(), 0);
  EXPECT_EQ(cup->parent(), ground);
  // The fall time is the square root of height over 15. The 5 units here give about 0.577 s, so
  // the full second run next outlasts the bounce.
  EXPECT_NEAR(cup->MoveTween().Duration(), std::sqrt(5.0f / 15.0f), 1e-4);
  RunSeconds(1);
  EXPECT_NEAR(cup->GetPlacePoint().y, 0, 1e-3) << "the place point rests on the floor line";
  EXPECT_NEAR(cup->transform()->position().x, 2, 1e-4);
  // The z of 3 it was made with is replaced. The depth equals the y of the object's bottom edge,
  // which is 0 on the floor line.
  EXPECT_NEAR(cup->transform()->localPosition().z, 0, 1e-4) << "depth follows the sort point there";
  EXPECT_EQ(ground->Items().Count(), 1u);
}

TEST_F(ObjectsTest, DroppedInsideTheFloorAreaHopsInPlace) {
  auto* ground = Floor(0);
  // The floor's collider covers y from -10 to 0 and the toy from -2.5 to -1.5, so it is already
  // inside the floor area and has nowhere to fall.
  auto* toy = Object("toy", {1, -2, 0});
  Run(1);
  ASSERT_TRUE(ground->CanComeIn(toy));
  EXPECT_FALSE(toy->uponGround);
  ground->ComeIn(toy);
  EXPECT_NEAR(toy->transform()->position().y, -1, 1e-4) << "one unit up at once";
  // The jump from -2 to -1 happens inside ComeIn; only the way back down is animated. It takes 0.3
  // s, so half a second of frames is enough to see it end.
  EXPECT_NEAR(toy->MoveTween().Duration(), 0.3f, 1e-5);
  RunSeconds(0.5f);
  EXPECT_NEAR(toy->transform()->position().y, -2, 1e-4);
  // The depth is again the bottom edge: centre -2 minus half the height of 1 gives -2.5.
  EXPECT_NEAR(toy->transform()->localPosition().z, -2.5f, 1e-4);
}

TEST_F(ObjectsTest, AGroundAwayFromTheOriginHopsObjectsInPlaceToo) {
  auto* ground = Floor(0);
  // Moving the ground takes its collider along, so the floor line is now at -3.5 and the toy at -5
  // is still inside. Local and world heights now differ by 3.5, so mixing them up in the hop would
  // show in the final position.
  ground->transform()->SetPosition({0, -3.5f, 0});  // as the rooms' grounds stand
  auto* toy = Object("toy", {1, -5, 0});
  Run(1);
  ASSERT_TRUE(ground->CanComeIn(toy));
  EXPECT_FALSE(toy->uponGround);
  ground->ComeIn(toy);
  RunSeconds(0.5f);
  EXPECT_NEAR(toy->transform()->position().y, -5, 1e-4);
  EXPECT_NEAR(toy->transform()->position().x, 1, 1e-4);
}

TEST_F(ObjectsTest, GroundRefusesObjectsNotInUseOrWithoutFloorBelow) {
  auto* ground = Floor(0);
  auto* off = Object("off", {0, 3, 0});
  off->data->use = false;
  // The floor is 1000 wide and centred on x = 0, so it ends at 500 and nothing lies below x = 900.
  auto* beside = Object("beside", {900, 3, 0});
  auto* deep = Object("deep", {0, 120, 0});
  Run(1);
  EXPECT_FALSE(ground->CanComeIn(off));
  EXPECT_FALSE(ground->CanComeIn(beside));
  EXPECT_FALSE(ground->CanComeIn(deep)) << "more than 100 units above the floor";
  // Given the object anyway, a not-in-use object is only registered.
  ground->ComeIn(off);
  // ComeIn does not repeat the check of CanComeIn: the refused object still enters Items, but no
  // move is started for it.
  EXPECT_TRUE(ground->Items().ContainsKey("off"));
  EXPECT_FALSE(off->MoveTween());
  EXPECT_EQ(off->SortingOrder(), 0);
}

TEST_F(ObjectsTest, BallsSoundEachReboundSofter) {
  auto* ground = Floor(0);
  auto* ball = Object("篮球1", {0, 8.5f, 0});
  ball->data->name = "学校篮球";
  Run(1);
  ASSERT_TRUE(ground->CanComeIn(ball));
  ground->ComeIn(ball);
  RunSeconds(2);
  // At least two sounds are needed, or the loop below would compare only the first volume and say
  // nothing about the rebounds getting softer.
  ASSERT_GE(services->sounds.size(), 2u);
  for (size_t i = 0; i < services->sounds.size(); ++i) {
    EXPECT_EQ(services->sounds[i], GroundContainer::BounceSound);
    // The first three volumes are 1, 0.75 and 0.5: a quarter is lost with each sound.
    EXPECT_FLOAT_EQ(services->volumes[i], 1.0f - 0.25f * static_cast<float>(i));
  }
}

TEST_F(ObjectsTest, GroundSavesItsFixedOrder) {
  auto* ground = Floor(0);
  ground->jObject = Rindle::Model::JObject::object();
  // The record and the live order are both given 5 first, so that the -100 found in both after
  // SaveData cannot be a leftover of the record.
  ground->jObject["order"] = 5;
  ground->SetOrder(5);
  ground->SaveData();
  EXPECT_EQ(ground->jObject["order"], -100);
  EXPECT_EQ(ground->order(), -100);
}

TEST_F(ObjectsTest, CliffSlidesToTheNearestEdgePointThenBelongsToTheGround) {
  // The floor line is far below the cliff, whose range covers y from -2 to 2, so the rock is
  // dropped on the cliff and not in the floor area.
  auto* ground = Floor(-10);
  auto* cliff = Box<EdgeContainer>("cliff", {0, 0, 0}, {10, 4});
  auto* liner = engine::GameObject::Create("liner");
  liner->transform()->SetParent(cliff->transform(), false);
  // The points are local to the liner. With liner and cliff at the origin, they form a level line
  // in the world at y = 1 from x = -5 to 5.
  liner->AddComponent<engine::EdgeCollider2D>()->SetPoints({{-5, 1}, {5, 1}});
  auto* rock = Object("rock", {2, 0.5f, 0});  // place point (2, 0) inside the cliff
  Run(1);
  // The cliff has picked up the collider of its child by now; the test never fills the list
  // itself.
  ASSERT_EQ(cliff->edges.size(), 1u);
  ASSERT_TRUE(cliff->CanComeIn(rock));
  cliff->ComeIn(rock);
  // The cliff only steers the object to its edge and does not keep it, so its own Items stay
  // empty.
  EXPECT_TRUE(cliff->Items().empty());
  RunSeconds(0.7f);
  // The nearest point of the line to the place point (2, 0) is (2, 1), straight above. The rock
  // therefore rises by one unit and keeps its x.
  EXPECT_NEAR(rock->GetPlacePoint().y, 1, 1e-3);
  EXPECT_NEAR(rock->transform()->position().x, 2, 1e-3);
  EXPECT_EQ(rock->parent(), ground);
  EXPECT_EQ(rock->data->containerId, "Ground");
  // The ground becomes parent and container id without its usual registration. Code that looks
  // only through the ground's Items will not find an object that came by way of a cliff.
  EXPECT_FALSE(ground->Items().ContainsKey("rock"));
}

// ---- throwing away and respawn ---------------------------------------------------------------

TEST_F(ObjectsTest, ThrownAwayObjectReturnsToItsFirstPlaceAfterThreeSeconds) {
  Floor(0);
  auto* shelf = Object("shelfA", {10, 0, 0});
  auto* cup = Object("cup", {3, 3, 0});
  // The scene name is that of the shown room, so the object is put back here instead of being sent
  // to another room.
  cup->data->sceneName = "TestRoom";
  cup->data->firstParentId = "shelfA";
  cup->data->firstlocalPositionX = 1;
  cup->data->firstlocalPositionY = 2;
  cup->data->firstOrder = 3;
  cup->data->firstLocalScale = 2;
  Run(1);
  DragDrop::Dispose(*cup, false);
  EXPECT_EQ(services->effects, (std::vector<std::string>{"东西销毁生成特效@50"}));
  // Parent, position, scale and order are restored within the Dispose call. Only the reappearing
  // is delayed, so the object waits hidden at its final place.
  EXPECT_FALSE(cup->gameObject()->activeSelf());
  EXPECT_EQ(cup->parent(), shelf);
  // This is relative to the shelf at x = 10, so in the world the cup waits at (11, 2).
  EXPECT_EQ(cup->transform()->localPosition(), (engine::Vector3{1, 2, 0}));
  EXPECT_FLOAT_EQ(cup->transform()->localScale().x, 2);
  EXPECT_EQ(cup->SortingOrder(), 3);
  EXPECT_TRUE(cup->data->use);
  EXPECT_TRUE(room->allJObjectDatas.ContainsKey("cup")) << "a placed object's record is never deleted";
  // The two runs take 174 and 12 frames, which puts the checks at 2.9 s and 3.1 s, on either side
  // of the three-second mark.
  RunSeconds(2.9f);
  EXPECT_FALSE(cup->gameObject()->activeSelf());
  RunSeconds(0.2f);
  EXPECT_TRUE(cup->gameObject()->activeSelf());
  // One effect was shown on disposal and a second one when the object came back.
  EXPECT_EQ(services->effects.size(), 2u);
}

TEST_F(ObjectsTest, ThrownAwayObjectWithoutItsFirstParentGoesToTheGround) {
  auto* ground = Floor(0);
  auto* cup = Object("cup", {3, 3, 0});
  cup->data->sceneName = "TestRoom";
  // No object in the room has this id, so the lookup of the first parent fails and the ground
  // takes its place.
  cup->data->firstParentId = "gone";
  Run(1);
  DragDrop::Dispose(*cup, false);
  EXPECT_EQ(cup->parent(), ground);
  // Here the object does enter the ground's Items, unlike one that reached the ground over a
  // cliff.
  EXPECT_TRUE(ground->Items().ContainsKey("cup"));
}

TEST_F(ObjectsTest, DisposeTable) {
  struct Case {
    const char* what;
    std::string id;
    bool immediately;
    bool des;
    bool recordKept;
    size_t effects;
  };
  // The columns are id, Immediately, des, whether the record stays, and the number of effects. The
  // id is also the object's name, and the "Clone" in it is what sets the first row apart from a
  // placed object.
  const Case cases[] = {
      {"a clone is deleted with its record", "cupClone7", true, false, false, 1},
      {"not immediately: destroyed at once, no effect", "plain", false, false, true, 0},
      {"destroying with des keeps the record", "plain2", true, true, true, 0},
  };
  for (auto& k : cases) {
    services->effects.clear();
    auto* o = Object(k.id, {0, 0, 0});
    o->data->sceneName = "TestRoom";
    o->Immediately = k.immediately;
    // The reference turns false once the object is destroyed. The raw pointer must not be used
    // after the frame below, as it may then point to nothing.
    engine::Ref<BaseComponent> ref(o);
    DragDrop::Dispose(*o, k.des);
    Run(1);
    EXPECT_FALSE(ref) << k.what;
    EXPECT_EQ(room->allJObjectDatas.ContainsKey(k.id), k.recordKept) << k.what;
    // The parsed data and the raw record have to go or stay together, so both tables are held
    // against the same expected value.
    EXPECT_EQ(room->allDatas.ContainsKey(k.id), k.recordKept) << k.what;
    EXPECT_EQ(services->effects.size(), k.effects) << k.what;
  }
}

TEST_F(ObjectsTest, DisposingAParentDisposesItsChildrenFirst) {
  Floor(0);
  auto* tray = Object("trayClone1", {0, 0, 0});
  auto* food = Object("foodClone2", {0, 0, 0});
  // Only the tray is disposed of below. The food's record disappears because disposal goes on to
  // the children, not merely because the child object is destroyed with its parent.
  DragDrop::SetParent(*food, tray);
  DragDrop::Dispose(*tray, false);
  EXPECT_FALSE(room->allJObjectDatas.ContainsKey("foodClone2"));
  EXPECT_FALSE(room->allJObjectDatas.ContainsKey("trayClone1"));
}

TEST_F(ObjectsTest, ObjectFromAnotherRoomGoesHomeWhenThrownAway) {
  Floor(0);
  SceneModel home("HomeRoom");
  // The home room has no live objects, only this record, which is enough for the first parent to
  // be found there.
  home.allJObjectDatas.Set("homeShelf", Rindle::Model::JObject::object());
  services->rooms.push_back(&home);
  auto* cup = Object("cup", {4, 4, 0});
  cup->data->sceneName = "HomeRoom";
  cup->data->firstParentId = "homeShelf";
  cup->data->firstlocalPositionX = 1.5f;
  cup->data->firstOrder = 4;
  engine::Ref<BaseComponent> ref(cup);
  DragDrop::Dispose(*cup, false);
  Run(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(room->allJObjectDatas.ContainsKey("cup"));
  // Nothing of the cup stays in the shown room, neither record nor component; from here on it
  // exists only as data in its home room.
  EXPECT_FALSE(room->allComponets.ContainsKey("cup"));
  ASSERT_TRUE(home.allJObjectDatas.ContainsKey("cup"));
  auto& saved = *home.allJObjectDatas.TryGet("cup");
  // The saved placement comes from the first-place fields, not from where the cup was at (4, 4).
  // The value 1.5 is exact in float and double, so a plain equality test works.
  EXPECT_EQ(saved["localPositionX"], 1.5);
  EXPECT_EQ(saved["sortingOrder"], 4);
  EXPECT_EQ(saved["parentId"], "homeShelf");
  EXPECT_TRUE(home.allDatas.ContainsKey("cup"));
}

TEST_F(ObjectsTest, AnObjectSentHomeIsStoredThereAtOnce) {
  // The home room has read its records (a second after it was made) and is not shown: the game
  // may end before it is visited again, so its stored records take the object now.
  Floor(0);
  SceneModel home("HomeRoom");
  // This gives 66 frames, just past the one-second delay. The model has to exist before they run.
  RunSeconds(1.1f);
  ASSERT_TRUE(home.HasReadRecords());
  home.allJObjectDatas.Set("homeShelf", Rindle::Model::JObject{{"instanceId", "homeShelf"}});
  services->rooms.push_back(&home);
  auto* cup = Object("cup", {4, 4, 0});
  cup->data->sceneName = "HomeRoom";
  cup->data->firstParentId = "homeShelf";
  DragDrop::Dispose(*cup, false);
  // No frame runs between Dispose and this read, so the write must have happened inside the call.
  const std::string stored = engine::PlayerPrefs::GetString(home.InfoKey());
  ASSERT_FALSE(stored.empty());
  auto records = Rindle::Model::JObject::parse(stored);
  // The stored text is a list holding the shelf followed by the added cup.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1]["instanceId"], "cup");
}

TEST_F(ObjectsTest, BinThrowsAwayAndEmptiesCups) {
  Floor(0);
  auto* bin = Box<TrashContainer>("bin", {0, 0, 0}, {2, 2});
  // The clone name makes the bin delete the cup; a placed one would go back to its first place.
  auto* cup = Object<Rindle::Component::CupComponent>("cupClone3", {0, 0, 0}, {1, 1}, ComponentType::Cup);
  cup->isFull = true;
  engine::Ref<BaseComponent> ref(cup);
  Run(1);
  ASSERT_TRUE(bin->CanComeIn(cup));
  bin->ComeIn(cup);
  // The emptying is done within ComeIn and the cup can still be read here. Its destruction shows
  // only after the next frame.
  EXPECT_FALSE(cup->isFull);
  Run(1);
  EXPECT_EQ(services->sounds, (std::vector<std::string>{TrashContainer::TrashSound}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(room->allJObjectDatas.ContainsKey("cupClone3"));
  EXPECT_TRUE(bin->Items().empty());
}

// ---- pull back inside the room --------------------------------------------------------------

TEST_F(ObjectsTest, PullBackInsideTheRoom) {
  services->ui = MakeCamera("UICamera", 0, 0, false);
  services->main = MakeCamera("Main Camera", 0, 0, true);
  // Narrows the limits from the fixture's 1000 to 6, so that objects near the origin can cross
  // them.
  services->left = {-6, 0, 0};
  services->right = {6, 0, 0};
  // Half the view height is 5, and the 1920 by 1080 screen makes half the width about 8.889.
  const float viewHalfWidth = 5.0f * 1920.0f / 1080.0f;
  struct Case {
    const char* what;
    engine::Vector3 at;
    bool pulled;
    float bottom, left, right;  // expected after the pull (NAN: not checked)
  };
  // An object at y = -5.2 reaches down to -5.7 and is lifted until its bottom is at -5. Sideways,
  // the limits at 6 only decide whether to pull; the box then ends flush with the edge of the view
  // at 8.889.
  const Case cases[] = {
      {"inside", {0, 0, 0}, false, -0.5f, NAN, NAN},
      {"below the interface camera's edge", {0, -5.2f, 0}, true, -5.0f, NAN, NAN},
      {"across the left limit", {-6.2f, 0, 0}, true, NAN, -viewHalfWidth, NAN},
      {"across the right limit", {6.2f, 0, 0}, true, NAN, NAN, viewHalfWidth},
  };
  int n = 0;
  for (auto& k : cases) {
    // The objects of earlier rows stay in the world, so each one gets an id of its own.
    auto* o = Object("o" + std::to_string(n++), k.at);
    EXPECT_EQ(DragDrop::OutWorldBound(*o), k.pulled) << k.what;
    // The pull is not finished when OutWorldBound returns; these 12 frames let it end before the
    // box is measured.
    RunSeconds(0.2f);
    engine::Bounds b = ContainerComponent::ItemBox(o);
    if (!std::isnan(k.bottom)) EXPECT_NEAR(b.min().y, k.bottom, 1e-3) << k.what;
    if (!std::isnan(k.left)) EXPECT_NEAR(b.min().x, k.left, 1e-3) << k.what;
    if (!std::isnan(k.right)) EXPECT_NEAR(b.max().x, k.right, 1e-3) << k.what;
  }
}

// ---- the whole drag through the touch manager ---------------------------------------------------

class DragTest : public ObjectsTest {
 protected:
  // The base SetUp has to come first: it resets the world, which would remove the camera, and
  // creates the services the camera is handed to.
  void SetUp() override {
    ObjectsTest::SetUp();
    engine::InputSystem::Reset();
    engine::InputSystem::RegisterPhase();
    // Reports no touch as being over the interface, so each one goes on to the room's objects.
    ToolsByTovik::MyTools::SetPointerOverUIQuery([](engine::Vector2) { return std::optional<bool>(false); });
    Rindle::Manager::TouchManager::SetTouchSource([this] { return touches; });
    services->main = MakeCamera("Main Camera", 0, 0, true);
  }
  void TearDown() override {
    // The source lambda holds a pointer to this test, so it is taken out of the touch manager
    // before the test object goes away.
    Rindle::Manager::TouchManager::SetTouchSource(nullptr);
    ToolsByTovik::MyTools::SetPointerOverUIQuery(nullptr);
    ObjectsTest::TearDown();
  }
  // A touch of one frame at a world point (108 pixels a unit, the screen centre at the origin).
  void Touch(engine::TouchPhase phase, engine::Vector2 world) {
    engine::Touch t;
    t.fingerId = 0;
    t.phase = phase;
    // World point (-3, 0), for instance, becomes pixel (636, 540).
    t.position = {960 + world.x * 108, 540 + world.y * 108};
    touches = {t};
    engine::FrameLoop::RunFrame();
    touches.clear();
  }
  std::vector<engine::Touch> touches;
};

TEST_F(DragTest, LiftFromAPlateCarryAndDropOntoADesk) {
  Floor(-4);
  auto* plate = Box<PlateContainer>("plate", {-3, 0, 0}, {2, 1});
  auto* desk = Box<DeskContainer>("desk", {3, 0, 0}, {3, 2});
  // Food is the kind that Object gives by default, so the desk accepts the object dropped on it.
  desk->allowTypes = {ComponentType::Food};
  auto* food = Object("food", {-3, 0, 0});
  Run(1);
  plate->ComeIn(food);
  food->SetSortingOrder(2);
  int plateOut = 0, deskIn = 0, downs = 0, ups = 0;
  plate->onComeOut.AddListener([&](BaseComponent*) { ++plateOut; });
  desk->onComeIn.AddListener([&](BaseComponent*) { ++deskIn; });
  DragDrop::onTouchDown(*food).AddListener([&](Rindle::Manager::VTouchInfo*) { ++downs; });
  DragDrop::onTouchUp(*food).AddListener([&](Rindle::Manager::VTouchInfo*) { ++ups; });

  Touch(engine::TouchPhase::Began, {-3, 0});
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(plateOut, 1) << "it leaves the plate at touch-down";
  EXPECT_EQ(food->container(), nullptr);
  EXPECT_EQ(food->parent(), nullptr);
  // While carried, the object is drawn at order 50, and the 2 it had on the plate is kept in
  // lastOrder.
  EXPECT_EQ(food->SortingOrder(), 50);
  EXPECT_EQ(food->lastOrder, 2);

  Touch(engine::TouchPhase::Moved, {3, -0.9f});
  EXPECT_NEAR(food->transform()->position().x, 3, 1e-3);
  EXPECT_NEAR(food->transform()->position().y, 0.1f, 1e-3) << "one unit above the finger";
  // The food hangs at (3, 0.1) with its bottom at -0.4, inside the desk's range of y from -1 to 1,
  // so letting go hands it to the desk.
  Touch(engine::TouchPhase::Ended, {3, -0.9f});
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(deskIn, 1);
  EXPECT_EQ(food->container(), desk);
  EXPECT_EQ(food->data->containerId, "desk");
}

TEST_F(DragTest, ATouchThatBeganElsewhereNeverReachesTheObject) {
  Floor(-4);
  auto* a = Object("a", {-3, 0, 0});
  auto* b = Object("b", {3, 0, 0});
  Run(1);
  int bDowns = 0, bUps = 0;
  DragDrop::onTouchDown(*b).AddListener([&](Rindle::Manager::VTouchInfo*) { ++bDowns; });
  DragDrop::onTouchUp(*b).AddListener([&](Rindle::Manager::VTouchInfo*) { ++bUps; });
  Touch(engine::TouchPhase::Began, {-3, 0});
  // The one-unit lift brings a to (3, 0), exactly onto b. Even so, b must hear nothing, because
  // the touch belongs to the object it began on.
  Touch(engine::TouchPhase::Moved, {3, -1});
  Touch(engine::TouchPhase::Ended, {3, -1});
  EXPECT_EQ(bDowns, 0);
  EXPECT_EQ(bUps, 0);
  // The object that was really dragged is let go as usual and ends up in a container.
  EXPECT_NE(a->container(), nullptr);
}

}  // namespace
}  // namespace objects_test
