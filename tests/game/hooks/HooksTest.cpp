// The object base handing its steps to the drag-and-drop, seen from both sides: an object thrown
// away through the base, and a room leaving with its objects.
#include "Scripts/Component/DragDrop.h"
#include "game/objects/ObjectsFixture.h"
#include "game/rooms/RoomFixture.h"

namespace hooks_test {
namespace {

using Rindle::Component::BaseComponent;
using Rindle::Component::DragDrop;
using Rindle::Model::SceneModel;

// Calls the object base's disposal and record-deletion steps through a BaseComponent pointer and
// checks that the drag-and-drop behaviour comes out, then empties a whole room and checks the same
// things there. The outcome is read from the room's record maps, the scene objects and the list of
// effects played. Because a disposed object may be gone, survival is tested through engine::Ref
// handles taken beforehand and not through the raw pointers.
class HooksObjectsTest : public objects_test::ObjectsTest {};
class HooksRoomTest : public rooms_test::RoomTest {};

TEST_F(HooksObjectsTest, ThrownAwayThroughTheBasePlacedObjectsRespawnAndClonesGo) {
  auto* ground = Floor(0);
  auto* shelf = Object("shelfA", {10, 0, 0});
  auto* cup = Object("cup", {3, 3, 0});
  cup->data->sceneName = "TestRoom";
  cup->data->firstParentId = "shelfA";
  // The recorded home is shelfA at local x 1, while the cup now stands at (3, 3, 0). The later
  // checks on parent and x can therefore pass only if disposal has moved it home.
  cup->data->firstlocalPositionX = 1;
  auto* clone = Object("cupClone4", {0, 0, 0});
  clone->data->sceneName = "TestRoom";
  Run(1);
  engine::Ref<BaseComponent> cupRef(cup), cloneRef(clone);

  BaseComponent* base = cup;
  base->Dispose(false);
  Run(1);
  ASSERT_TRUE(cupRef) << "a placed object is kept for its respawn";
  EXPECT_EQ(cup->parent(), shelf);
  EXPECT_EQ(cup->transform()->localPosition().x, 1);
  EXPECT_FALSE(cup->gameObject()->activeSelf());
  EXPECT_TRUE(room->allJObjectDatas.ContainsKey("cup"));
  // The cup is already back on the shelf but inactive, and it must be shown again before 3.1
  // seconds are over.
  RunSeconds(3.1f);
  EXPECT_TRUE(cup->gameObject()->activeSelf());

  base = clone;
  base->Dispose(false);
  Run(1);
  EXPECT_FALSE(cloneRef);
  EXPECT_FALSE(room->allJObjectDatas.ContainsKey("cupClone4"));
  EXPECT_FALSE(room->allDatas.ContainsKey("cupClone4"));
  EXPECT_EQ(services->effects.size(), 3u) << "throw, respawn, clone";

  // Disposing the ground takes the objects it carries with it, without any respawn.
  DragDrop::SetParent(*cup, ground);
  static_cast<BaseComponent*>(ground)->Dispose(true);
  Run(1);
  EXPECT_FALSE(cupRef);
  // The count is still the three from above, so going down with its carrier gave the cup neither a
  // throw effect nor a respawn effect.
  EXPECT_EQ(services->effects.size(), 3u);
}

TEST_F(HooksObjectsTest, TheBaseDeletesRecordsFromTheShownRoom) {
  auto* cup = Object("cup", {0, 0, 0});
  cup->data->sceneName = "TestRoom";
  BaseComponent* base = cup;
  base->DeleteData_Cur();
  EXPECT_FALSE(room->allJObjectDatas.ContainsKey("cup"));
  auto* mug = Object("mug", {0, 0, 0});
  mug->data->sceneName = "TestRoom";
  base = mug;
  base->DeleteData();
  EXPECT_FALSE(room->allDatas.ContainsKey("mug"));
}

TEST_F(HooksRoomTest, LeavingARoomDestroysItsObjectsWithoutRespawn) {
  // R_Cup names R_Ground and R_Loose names nothing, so the room holds both a carried and a loose
  // object when it is left.
  WriteAsset("TextAsset/DefaultInfo/Restaurant.json",
             Array({Record("R_Ground", "RoomObject", 6), Record("R_Cup", "RoomObject", 38, "R_Ground"),
                    Record("R_Loose", "RoomObject", 38)}));
  BuildScene();
  StartManager();
  Enter("Restaurant");
  SceneModel* room = Room("Restaurant");
  engine::Ref<BaseComponent> ground(room->allComponets.TryGet("R_Ground")->get());
  engine::Ref<BaseComponent> cup(room->allComponets.TryGet("R_Cup")->get());
  engine::Ref<BaseComponent> loose(room->allComponets.TryGet("R_Loose")->get());
  ASSERT_TRUE(ground && cup && loose);
  Leave("Restaurant");
  EXPECT_FALSE(ground);
  EXPECT_FALSE(cup);
  EXPECT_FALSE(loose) << "an object left lying loose is destroyed, not set aside for a respawn";
  EXPECT_TRUE(room->allJObjectDatas.ContainsKey("R_Loose")) << "leaving keeps the records";
  EXPECT_TRUE(room->allJObjectDatas.ContainsKey("R_Cup"));
  // The long run gives a respawn left pending time to show itself by putting a component back into
  // the map.
  engine::FrameLoop::RunFrames(240);
  EXPECT_EQ(room->allComponets.Count(), 0u);
}

}  // namespace
}  // namespace hooks_test
