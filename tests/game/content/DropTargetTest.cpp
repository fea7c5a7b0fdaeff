// A thing carried over a shipped container and let go at the container's centre is taken by
// that container first, as a child would see it; catches ranges, kinds and sizes authored wrong.
#include "ContentFixture.h"
#include "Scripts/Component/Container/ContainerInfo.h"
#include "Scripts/Component/Container/IContainer.h"
#include "Scripts/Component/DragDrop.h"

namespace content_test {
namespace {

using Rindle::Component::BaseComponent;
using namespace Rindle::Component::Container;

struct Drop {
  const char* room;
  const char* thing;
  const char* target;
};

class DropTargetTest : public ContentTest {
 protected:
  // Records are keyed by instance id, so this walks through them comparing names. When several
  // things share a name the first one met is returned, and null comes back when there is none.
  BaseComponent* Named(Rindle::Model::SceneModel* model, const std::string& name) {
    for (auto& [id, ref] : model->allComponets)
      if (ref && ref->data->name == name) return ref.get();
    return nullptr;
  }
};

TEST_F(DropTargetTest, ThingsLetGoOverTheirContainerGoIntoIt) {
  // Rows of one room stand together because the loop below changes room whenever the name differs
  // from the row before. A row out of place would mean leaving and entering that room again, this
  // time after it was saved.
  const Drop drops[] = {
      {"PlayGround", "篮球", "操场器材架"},     {"PlayGround", "操场皮球", "操场垃圾桶"},
      {"PlayGround", "操场棒球帽", "操场帽架"}, {"PlayGround", "排球", "操场花坛"},
      {"Restaurant", "苹果", "餐厅盘子"},       {"Restaurant", "餐厅杯子", "餐厅货架"},
      {"Restaurant", "汉堡", "餐厅饭盒"},       {"Restaurant", "餐厅饭盒盖", "餐厅饭盒"},
      {"Restaurant", "苹果", "餐厅垃圾桶"},     {"Restaurant", "白糖", "餐厅桌子"},
      {"ArtClassRoom", "美术室颜料桶", "美术室桌子"}, {"ArtClassRoom", "美术室地球仪", "美术室书架"},
      {"MusicRoom", "音乐室沙锤", "音乐室乐器架"}, {"MusicRoom", "音乐室鼓", "音乐室垃圾桶"},
      {"ClassRoom", "教室铅笔", "教室笔筒"},     {"ClassRoom", "学士帽", "教室书架"},
      {"ClassRoom", "教室故事书", "教室课桌"},   {"Laboratory", "实验室试管红", "实验室试管架"},
      {"Laboratory", "实验室水壶", "实验室桌子"}, {"OfficeRoom", "办公室文件夹", "办公室桌子"},
      {"OfficeRoom", "办公室杯子", "办公室文件柜"}, {"OfficeRoom", "扫帚_a", "办公室垃圾桶"},
  };
  BuildScene();
  StartManager();
  std::string entered;
  for (const Drop& d : drops) {
    SCOPED_TRACE(std::string(d.room) + ": " + d.thing + " -> " + d.target);
    if (entered != d.room) {
      if (!entered.empty()) {
        // The room is saved while its objects still exist, then destroyed; the two frames let the
        // destruction finish before the next room is built.
        manager->SaveScene(entered, "Map");
        manager->DestoyScene(entered, "Map");
        engine::FrameLoop::RunFrames(2);
      }
      manager->SceneActive("Map", d.room);
      // The count still stands at 1 from the room before, and without this reset the wait below
      // would end at once.
      services->finished = 0;
      // Stops at the first finished load or after 600 frames, so a room that never finishes fails
      // the later checks and does not hang the run.
      for (int f = 0; f < 600 && services->finished == 0; ++f) engine::FrameLoop::RunFrame();
      engine::FrameLoop::RunFrames(2);
      entered = d.room;
    }
    auto* model = manager->GetSceneModel(d.room);
    BaseComponent* thing = Named(model, d.thing);
    BaseComponent* target = Named(model, d.target);
    ASSERT_NE(thing, nullptr);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(thing->data->canDrag);
    // Picked up: out of its holder and parent, then carried over the target.
    if (auto* holder = dynamic_cast<IContainer*>(thing->container())) holder->ComeOut(thing->data->instanceId);
    Rindle::Component::DragDrop::SetParent(*thing, nullptr);
    // A container refuses what has just left it, so a thing whose target is also its old holder
    // would be turned away without this.
    thing->lastContainers.clear();
    thing->transform()->SetPosition(target->transform()->position());
    std::vector<IContainer*> room;
    for (auto& ref : model->containers)
      if (auto* c = dynamic_cast<IContainer*>(ref.get())) room.push_back(c);
    // Only asks who would take the thing, in order of preference; nothing is put in. That is why
    // the apple can serve in two Restaurant rows.
    auto list = ContainerInfo::GetContainers(thing, room, {});
    ASSERT_FALSE(list.empty()) << "nothing takes it";
    // The list holds IContainer pointers, so the winner is cast back to BaseComponent before the
    // two addresses are compared.
    EXPECT_EQ(dynamic_cast<BaseComponent*>(list.front().container), target)
        << "taken first by " << dynamic_cast<BaseComponent*>(list.front().container)->data->name;
  }
}

}  // namespace
}  // namespace content_test

namespace content_test {
namespace {

TEST_F(DropTargetTest, AFixedPlaceThingLetGoElsewhereGoesBackToWhereItStood) {
  BuildScene();
  StartManager();
  for (const auto& room : RoomNames()) {
    manager->SceneActive("Map", room);
    services->finished = 0;
    for (int f = 0; f < 600 && services->finished == 0; ++f) engine::FrameLoop::RunFrame();
    engine::FrameLoop::RunFrames(2);
    auto* model = manager->GetSceneModel(room);
    for (auto& [id, ref] : model->allComponets) {
      BaseComponent* thing = ref.get();
      if (!thing || thing->data->componetType != Rindle::Model::ComponentType::FixedPosition) continue;
      SCOPED_TRACE(id);
      // Read before the thing is taken from its parent and moved, since this world position is
      // what it has to come back to.
      engine::Vector3 home = thing->transform()->position();
      Rindle::Component::DragDrop::SetParent(*thing, nullptr);
      thing->transform()->SetPosition({home.x - 3, home.y + 1, 0});
      // Letting go away from home: 3 to the left and 1 up. Sorting has to undo both shifts and
      // make the ground its parent, as the checks after it require.
      thing->Sorting();
      EXPECT_NEAR(thing->transform()->position().x, home.x, 1e-4);
      EXPECT_NEAR(thing->transform()->position().y, home.y, 1e-4);
      ASSERT_NE(thing->parent(), nullptr);
      EXPECT_EQ(thing->parent()->data->componetType, Rindle::Model::ComponentType::Ground);
    }
    // Each room is left before the next is entered, so only one is built at a time.
    manager->SaveScene(room, "Map");
    manager->DestoyScene(room, "Map");
    engine::FrameLoop::RunFrames(2);
  }
}

}  // namespace
}  // namespace content_test
