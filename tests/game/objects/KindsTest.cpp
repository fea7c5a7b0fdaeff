/*
 * Checks where special kinds of room object depart from the common behaviour: buttons, light
 * switches, objects with a fixed place, clone-marked objects and groups. The first tests call the
 * entry points of DragDrop directly, passing a finger record made by hand. The router tests at the
 * end feed touches to the touch manager instead and let it choose the object, which also covers
 * the picking and the number of calls made per tap.
 */
#include "Scripts/Component/ButtonComponent.h"
#include "Scripts/Component/CloneComponent.h"
#include "Scripts/Component/Container/DeskContainer.h"
#include "Scripts/Component/DragDrop.h"
#include "Scripts/Component/FixedPositionComponent.h"
#include "Scripts/Component/GroupComponent.h"
#include "Scripts/Component/LightComponent.h"
#include "Scripts/Manager/TouchManager.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/input/InputSystem.h"
#include "game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

using namespace Rindle::Component;
using Rindle::Manager::VTouchInfo;

// A finger record as the touch manager hands it over.
struct Finger {
  // Ties the record to the object the touch began on. That object stays the same until the finger
  // lifts, wherever the finger goes, and this is what the touch-up check can compare against.
  explicit Finger(BaseComponent* picked, bool overUI = false) : info(0) {
    info.checkTf = engine::Ref<engine::Transform>(picked->transform());
    info.isClickUI = overUI;
  }
  VTouchInfo info;
};

TEST_F(ObjectsTest, ButtonClicksForTouchesThatBeganOnIt) {
  auto* button = Object<ButtonComponent>("button", {0, 0, 0});
  // Object makes things draggable by default; switched off here so that the press is a tap and not
  // the start of a drag.
  button->data->canDrag = false;
  auto* other = Object("other", {5, 0, 0});
  Run(1);
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  Finger began(button);
  DragDrop::TouchDown_Check(*button, &began.info);
  // The finger slid off before it lifted: still a tap of the button.
  DragDrop::TouchUp_Check(*button, &began.info);
  EXPECT_EQ(clicks, 1);

  Finger elsewhere(other);
  DragDrop::TouchDown_Check(*other, &elsewhere.info);
  // The button receives the touch-up, but the record names the other object, so no click follows.
  DragDrop::TouchUp_Check(*button, &elsewhere.info);
  EXPECT_EQ(clicks, 1) << "a touch that began on another object";

  Finger overUI(button, true);
  DragDrop::TouchDown_Check(*button, &overUI.info);
  DragDrop::TouchUp_Check(*button, &overUI.info);
  EXPECT_EQ(clicks, 1) << "a touch that began over the interface";
}

TEST_F(ObjectsTest, LightSwitchTogglesBrightness) {
  auto* light = Object<LightComponent>("light", {0, 0, 0});
  light->data->canDrag = false;
  // The switch has to turn this child on and off together with its state.
  auto* lamp = engine::GameObject::Create("lamp");
  lamp->transform()->SetParent(light->transform(), false);
  light->jObject = Rindle::Model::JObject::object();
  light->jObject["lightState"] = true;
  light->jObject["lightnum"] = 0.3;
  // GetData is not called for this switch, so the live fields are set by hand to match the record.
  light->lightState = light->jObject["lightState"];
  light->lightnum = 0.3f;
  Run(1);
  float start = room->info.brightness;
  Finger f(light);
  // The touch-up alone flips the switch; no touch-down was sent before it.
  DragDrop::TouchUp_Check(*light, &f.info);
  EXPECT_FALSE(light->lightState);
  EXPECT_FALSE(lamp->activeSelf());
  // Switching off takes lightnum, 0.3, from the room's brightness, and switching on adds the same
  // amount, so two taps end at the starting value.
  EXPECT_NEAR(room->info.brightness, start - 0.3f, 1e-5);
  DragDrop::TouchUp_Check(*light, &f.info);
  EXPECT_TRUE(light->lightState);
  EXPECT_TRUE(lamp->activeSelf());
  EXPECT_NEAR(room->info.brightness, start, 1e-5);
  EXPECT_EQ(services->sounds, (std::vector<std::string>{"灯开关", "灯开关"}));

  light->SaveData();
  EXPECT_EQ(light->jObject["lightState"], true);
  auto* fresh = Object<LightComponent>("fresh", {0, 0, 0});
  EXPECT_TRUE(fresh->lightState) << "a fresh switch starts on";
  fresh->data->ReadBaseKeys(light->jObject);
  Rindle::Model::JObject record = light->jObject;
  // Two defaults differ here: a switch without a record starts on, but reading a record that lacks
  // the key turns it off.
  record.erase("lightState");
  fresh->jObject = record;
  fresh->GetData();
  EXPECT_FALSE(fresh->lightState) << "a record without the key reads off";
}

TEST_F(ObjectsTest, FixedPositionObjectReturnsUnlessADeskAllowsIt) {
  auto* ground = Floor(-4);
  auto* desk = Box<Rindle::Component::Container::DeskContainer>("desk", {5, 0, 0}, {4, 2});
  desk->allowTypes = {ComponentType::FixedPosition};
  auto* chair = Object<FixedPositionComponent>("chair", {0, 0, 0}, {1, 1}, ComponentType::FixedPosition);
  chair->data->firstlocalPositionX = -2;
  chair->data->firstlocalPositionY = 1;
  chair->fixedPosition = {-2, 1, 0};
  Run(1);
  // Sorting restores this order when it sends the chair back, so it is set to a value that cannot
  // be mistaken for a default.
  chair->lastOrder = 6;
  // The desk covers x from 3 to 7 and y from -1 to 1. This point is outside it, so the chair
  // returns to (-2, 1).
  chair->transform()->SetPosition({0, 3, 0});
  DragDrop::Sorting(*chair);
  EXPECT_EQ(chair->transform()->position(), (engine::Vector3{-2, 1, 0}));
  EXPECT_EQ(chair->parent(), ground);
  EXPECT_EQ(chair->SortingOrder(), 6);
  EXPECT_FALSE(ground->Items().ContainsKey("chair")) << "the ground's come-in does not run";

  // Detached first, as an object is while being carried, so that the parent found afterwards comes
  // from this drop.
  DragDrop::SetParent(*chair, nullptr);
  chair->transform()->SetPosition({5, 0.2f, 0});
  DragDrop::Sorting(*chair);
  EXPECT_EQ(chair->parent(), desk);
  // The chair stays where it was let go and does not jump back to x = -2.
  EXPECT_NEAR(chair->transform()->position().x, 5, 1e-5);
}

TEST_F(ObjectsTest, CloneMarkedObjectStaysWhereItIs) {
  // The id has no "Clone" in it, so the outcome below is due to the component and not to the name.
  auto* clone = Object<CloneComponent>("thing", {2, 2, 0});
  engine::Ref<BaseComponent> ref(clone);
  Run(1);
  DragDrop::Dispose(*clone, false);
  Run(1);
  ASSERT_TRUE(ref);
  EXPECT_TRUE(clone->gameObject()->activeSelf());
  // Disposal only marks the object: it is no longer in use and its state is Dispose, but it stays
  // active and in place.
  EXPECT_FALSE(clone->data->use);
  EXPECT_EQ(clone->loadedState, Loaded::Dispose);
  EXPECT_TRUE(services->effects.empty());
  DragDrop::Dispose(*clone, true);
  Run(1);
  EXPECT_TRUE(ref) << "not destroyed whatever des is";
}

TEST_F(ObjectsTest, GroupIsLoadedAtOnceAndHasNoSize) {
  // The 3 by 3 box is there to show that the zero size checked below is not taken from the
  // collider.
  auto* group = Object<GroupComponent>("g1", {0, 0, 0}, {3, 3});
  int loaded = 0;
  group->loadedCompleted.AddListener([&] { ++loaded; });
  group->jObject = Rindle::Model::JObject::object();
  group->jObject["instanceId"] = "g1";
  group->jObject["use"] = true;
  group->jObject["sortingOrder"] = 4;
  group->GetData();
  // The record holds neither prefab id nor path. GetData fills in fixed values and also replaces
  // the Food kind set by Object.
  EXPECT_EQ(group->data->prefabId, 400043);
  EXPECT_EQ(group->data->abPath, "Common/Group");
  EXPECT_EQ(group->data->componetType, ComponentType::Group);
  Run(1);
  // The listener was added before the frame ran, and the loaded event reached it exactly once.
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(group->loadedState, Loaded::Completed);
  EXPECT_EQ(group->gameObject()->name(), "Group");
  EXPECT_EQ(*group->Hight(), 0.0f);
  EXPECT_EQ(*group->Width(), 0.0f);
  group->SaveData();
  EXPECT_EQ(group->jObject["abPath"], "Common/Group");
  // The kind is left out of the saved record, while the path is written to it.
  EXPECT_FALSE(group->jObject.contains("componetType"));
}

}  // namespace
}  // namespace objects_test

namespace objects_test {
namespace {

class RouterTest : public ObjectsTest {
 protected:
  // Same touch set-up as for drags, except that the camera is only tagged as the main one and not
  // handed to the services.
  void SetUp() override {
    ObjectsTest::SetUp();
    engine::InputSystem::Reset();
    engine::InputSystem::RegisterPhase();
    ToolsByTovik::MyTools::SetPointerOverUIQuery([](engine::Vector2) { return std::optional<bool>(false); });
    Rindle::Manager::TouchManager::SetTouchSource([this] { return touches; });
    MakeCamera("Main Camera", 0, 0, true);
  }
  void TearDown() override {
    // The source lambda refers to this test, so it must not outlive it.
    Rindle::Manager::TouchManager::SetTouchSource(nullptr);
    ToolsByTovik::MyTools::SetPointerOverUIQuery(nullptr);
    ObjectsTest::TearDown();
  }
  // Presses and lifts in two successive frames at the screen centre. That is the world origin,
  // where the tests below put their object.
  void Tap() {
    for (auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
      engine::Touch t;
      t.phase = phase;
      t.position = {960, 540};
      touches = {t};
      engine::FrameLoop::RunFrame();
    }
    touches.clear();
  }
  std::vector<engine::Touch> touches;
};

TEST_F(RouterTest, AGroupIsNotPickedUpByATouch) {
  Floor(-4);
  auto* group = Object<Rindle::Component::GroupComponent>("g", {0, 0, 0});
  Run(1);
  int downs = 0;
  Rindle::Component::DragDrop::onTouchDown(*group).AddListener([&](VTouchInfo*) { ++downs; });
  Tap();
  EXPECT_EQ(downs, 0);
  // A lifted object would be at order 50, so 0 confirms that the group was never picked up.
  EXPECT_EQ(group->SortingOrder(), 0);
}

TEST_F(RouterTest, ATappedButtonClicksOnce) {
  Floor(-4);
  auto* button = Object<Rindle::Component::ButtonComponent>("b", {0, 0, 0});
  button->data->canDrag = false;
  Run(1);
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Tap();
  // Press and lift both pass through the touch manager, yet together they must give a single
  // click.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace objects_test
