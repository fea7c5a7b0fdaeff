// The room camera: panning with resistance and clamps, inertia and spring-back, edge scrolling
// while an object is dragged, finger ownership and the drawer offset.
#include <cmath>

#include "CamDrawerFixture.h"
#include "Scripts/Core/Const/EventConst.h"
#include "Scripts/Core/GlobalEventSystem.h"

namespace camdrawer_test {
namespace {

using Rindle::Component::BaseComponent;

class MovingCamTest : public CamDrawerFixture {
 protected:
  void SetUp() override {
    CamDrawerFixture::SetUp();
    Enter();
  }
  // A room object held by the finger (as the drag handling marks it).
  BaseComponent* Held(bool canDrag, bool onScroll = false, const char* name = "Ball") {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* object = go->AddComponent<BaseComponent>();
    object->data->canDrag = canDrag;
    object->data->onScroll = onScroll;
    return object;
  }
};

TEST_F(MovingCamTest, InitTakesTheUnitsCameraAndLimits) {
  EXPECT_EQ(cam->mainCamera.get(), engine::Camera::main());
  EXPECT_FLOAT_EQ(cam->maxLeft.x, -20);
  EXPECT_FLOAT_EQ(cam->maxRight.x, 20);
  EXPECT_TRUE(cam->isInitialized());
  EXPECT_EQ(cam->fingerId, -1);
  // The first frame only marks it initialised: no second set of listeners.
  auto* touch = Rindle::Manager::TouchManager::Instance();
  const int downs = touch->onTouchDown->MethoCount();
  Run(2);
  EXPECT_EQ(touch->onTouchDown->MethoCount(), downs);
}

// One panning step of `step` world units from a camera placed at `startX`.
TEST_F(MovingCamTest, PanningStepFollowsTheFingerWithResistanceAndClamps) {
  struct Case {
    const char* name;
    float startX;
    float step;  // finger movement in world units
    float sensitivity;
    float expectX;
  } cases[] = {
      {"inside: the camera moves against the finger", 0, 1, 1, -1},
      {"inside, other way", 0, -1.5f, 1, 1.5f},
      {"sensitivity doubles the step", 0, 1, 2, -2},
      // Past the right edge by 0.5 of the tolerance: the curve halves the step, both ways.
      {"past right, pushing further", kMax + 0.5f, -0.2f, 1, kMax + 0.5f + 0.1f},
      {"past right, pulling back", kMax + 0.5f, 0.2f, 1, kMax + 0.5f - 0.1f},
      {"past left by a quarter", kMin - 0.25f, 0.2f, 1, kMin - 0.25f - 0.15f},
      // Further out than the tolerance band the camera keeps its x, clamped inside the band.
      {"outside the band", kMax + 1.5f, -0.2f, 1, kMax + 1 - 0.01f},
      {"a large step stops at the band", kMax - 0.5f, -5, 1, kMax + 1 - 0.01f},
      {"a large step left stops at the band", kMin + 0.5f, 5, 1, kMin - 1 + 0.01f},
  };
  for (const Case& c : cases) {
    SetCamX(c.startX);
    cam->sensitivityAmt = c.sensitivity;
    moved.clear();
    auto f = Finger(0, Screen(0));
    Down(*f);
    Place(*f, Screen(c.step));
    Move(*f);
    EXPECT_NEAR(CamX(), c.expectX, 1e-3f) << c.name;
    EXPECT_FLOAT_EQ(cam->transform()->position().z, -10) << c.name;
    ASSERT_EQ(moved.size(), 1u) << c.name;
    EXPECT_FLOAT_EQ(moved[0], CamX()) << c.name;
    // The camera took the free touch.
    EXPECT_EQ(f->behaviour.get(), cam) << c.name;
    Up(*f);
    engine::Application::ResetWorld();  // nothing else may run between cases
    SetUp();
  }
}

TEST_F(MovingCamTest, WithoutSpringTheLastStepIsReplayed) {
  cam->useSpring = false;
  auto f = Finger(0, Screen(0));
  Down(*f);
  cam->length = 0.3f;
  Place(*f, Screen(5));
  Move(*f);
  EXPECT_NEAR(CamX(), -0.3f, 1e-4f);
  Move(*f);
  EXPECT_NEAR(CamX(), -0.6f, 1e-4f);
}

TEST_F(MovingCamTest, DraggingPastTheRightLimitSpringsBackToMaxAfterRelease) {
  SetCamX(kMax - 0.2f);
  auto f = Finger(0, Screen(0));
  Down(*f);
  float last = CamX();
  std::vector<float> gains;
  for (int i = 1; i <= 20; ++i) {
    Place(*f, Screen(-0.5f * i));
    Move(*f);
    gains.push_back(CamX() - last);
    last = CamX();
  }
  // Slower and slower past the edge, never beyond the band.
  EXPECT_NEAR(CamX(), kMax + 1 - 0.01f, 1e-4f);
  EXPECT_LE(CamX(), kMax + 1 - 0.01f + 1e-4f);
  EXPECT_GT(gains[2], gains[8]);
  Up(*f);
  EXPECT_EQ(cam->fingerId, -1);
  Run(30);  // overshoot about 1 -> 0.125 s
  EXPECT_NEAR(CamX(), kMax, 1e-3f);
  EXPECT_NEAR(moved.back(), kMax, 1e-3f);
}

TEST_F(MovingCamTest, SpringBackTable) {
  struct Case {
    const char* name;
    float startX;
    bool springs;
    float endX;
  } cases[] = {
      {"past right", kMax + 0.5f, true, kMax},
      {"past left", kMin - 0.8f, true, kMin},
      {"inside", 3, false, 3},
  };
  for (const Case& c : cases) {
    SetCamX(c.startX);
    auto f = Finger(0, Screen(0));
    Down(*f);  // corners and limits computed here
    EXPECT_EQ(cam->CamBack(), c.springs) << c.name;
    Run(40);
    EXPECT_NEAR(CamX(), c.endX, 1e-3f) << c.name;
    Up(*f);
    engine::Application::ResetWorld();
    SetUp();
  }
}

TEST_F(MovingCamTest, ReleaseGlidesOnAndTheInertiaDecays) {
  auto f = Finger(0, Screen(0));
  Down(*f);
  Run(1);
  Place(*f, Screen(0.31f));
  Move(*f);
  EXPECT_NEAR(CamX(), -0.31f, 1e-3f);
  Up(*f);
  EXPECT_TRUE(static_cast<bool>(cam->ieInertiaAnim));
  Run(5);
  const float gliding = CamX();
  EXPECT_LT(gliding, -0.31f - 0.3f);
  Run(40);  // 0.31 decays by 1/60 a frame: 18 steps, then the next would be negative
  const float stopped = CamX();
  Run(5);
  EXPECT_FLOAT_EQ(CamX(), stopped);
  EXPECT_GT(cam->length, 0);  // the routine ended leaving the last value
  EXPECT_LT(cam->length, 1.0f / 60 + 1e-4f);
}

TEST_F(MovingCamTest, FirstTapStartsAnInertiaThatMovesNothingUntilTheNextTouch) {
  auto f = Finger(0, Screen(1));
  Down(*f);
  Up(*f);
  moved.clear();
  Run(10);
  EXPECT_FLOAT_EQ(CamX(), 0);
  EXPECT_GE(moved.size(), 9u);  // still announced every frame
  auto g = Finger(0, Screen(2));
  Down(*g);  // stops it
  moved.clear();
  Run(5);
  EXPECT_TRUE(moved.empty());
}

TEST_F(MovingCamTest, WhoHoldsTheTouchDecidesBetweenPanningAndEdgeScrolling) {
  const float speed = MovingCam::MOVESPEED;
  const float width = static_cast<float>(engine::Screen::width());
  ASSERT_EQ(width, 1920);
  struct Case {
    const char* name;
    float screenX;
    bool canDrag;
    bool onScroll;
    const char* holderName;
    bool cantMovingCam;
    float expectDx;
  } cases[] = {
      {"right band scrolls right", 1800, true, false, "Ball", false, (1800 - 1536) * speed},
      {"left band scrolls left", 100, true, false, "Ball", false, -(384 - 100) * speed},
      {"middle does nothing", 960, true, false, "Ball", false, 0},
      {"held drawer character does nothing", 1800, true, true, "Kid", false, 0},
      {"holder named like the drawer", 1800, true, false, "CharacterRoot_x", false, 0},
      {"finger barred from the camera", 1800, true, false, "Ball", true, 0},
  };
  for (const Case& c : cases) {
    BaseComponent* held = Held(c.canDrag, c.onScroll, c.holderName);
    auto f = Finger(0, Screen(0));
    Down(*f);
    f->behaviour = engine::Ref<Rindle::NuboWorldBehaviour>(held);
    f->cantMovingCam = c.cantMovingCam;
    f->touch->position = {c.screenX, 540, 0};
    const float before = CamX();
    for (int frame = 0; frame < 3; ++frame) Move(*f);  // a held finger samples every frame
    EXPECT_NEAR(CamX() - before, 3 * c.expectDx, 1e-4f) << c.name;
    Up(*f);
    engine::Application::ResetWorld();
    SetUp();
  }
}

TEST_F(MovingCamTest, EdgeScrollingStopsAtTheRoomLimit) {
  SetCamX(kMax - 0.05f);
  BaseComponent* held = Held(true);
  auto f = Finger(0, Screen(0));
  Down(*f);
  f->behaviour = engine::Ref<Rindle::NuboWorldBehaviour>(held);
  f->touch->position = {1910, 540, 0};
  for (int frame = 0; frame < 10; ++frame) Move(*f);
  EXPECT_NEAR(CamX(), kMax - 0.01f, 1e-4f);
  // A drag released by an object does not start an inertia.
  Up(*f);
  EXPECT_FALSE(static_cast<bool>(cam->ieInertiaAnim));
}

TEST_F(MovingCamTest, ObjectsThatCannotBeDraggedAndOtherHoldersPan) {
  struct Case {
    const char* name;
    bool roomObject;
    bool canDrag;
  } cases[] = {{"fixed room object", true, false}, {"not a room object", false, false}};
  for (const Case& c : cases) {
    Rindle::NuboWorldBehaviour* holder = nullptr;
    if (c.roomObject) {
      holder = Held(c.canDrag);
    } else {
      holder = engine::GameObject::Create("Plain")->AddComponent<Rindle::NuboWorldBehaviour>();
    }
    auto f = Finger(0, Screen(0));
    Down(*f);
    f->behaviour = engine::Ref<Rindle::NuboWorldBehaviour>(holder);
    Place(*f, Screen(1));
    Move(*f);
    EXPECT_NEAR(CamX(), -1, 1e-3f) << c.name;
    EXPECT_EQ(f->behaviour.get(), holder) << c.name;
    Up(*f);
    EXPECT_TRUE(static_cast<bool>(cam->ieInertiaAnim)) << c.name;
    engine::Application::ResetWorld();
    SetUp();
  }
}

TEST_F(MovingCamTest, FingersThatDoNotOwnTheCameraOrBeganOverTheInterfaceDoNotPan) {
  // Over the interface.
  auto ui = Finger(0, Screen(0), true);
  Down(*ui);
  Place(*ui, Screen(1));
  Move(*ui);
  EXPECT_FLOAT_EQ(CamX(), 0);
  Up(*ui);
  EXPECT_FALSE(static_cast<bool>(cam->ieInertiaAnim));

  // A second finger does not take over; either lifting frees the camera.
  auto first = Finger(0, Screen(0));
  auto second = Finger(1, Screen(2));
  Down(*first);
  Down(*second);
  EXPECT_EQ(cam->fingerId, 0);
  Place(*second, Screen(3));
  Move(*second);
  EXPECT_FLOAT_EQ(CamX(), 0);
  Up(*second);
  EXPECT_EQ(cam->fingerId, -1);
  Place(*first, Screen(1));
  Move(*first);
  EXPECT_FLOAT_EQ(CamX(), 0);

  // A finger barred by a drawing tool neither pans nor glides.
  auto tool = Finger(2, Screen(0));
  Down(*tool);
  tool->cantMovingCam = true;
  Place(*tool, Screen(1));
  Move(*tool);
  Up(*tool);
  EXPECT_FLOAT_EQ(CamX(), 0);
  EXPECT_FALSE(static_cast<bool>(cam->ieInertiaAnim));
}

TEST_F(MovingCamTest, DrawerOpenLowersTheCameraAndEdgeScrollingStopsThatSlide) {
  using Rindle::Core::BaseEvent;
  using Rindle::Core::GlobalEventSystem;
  using Rindle::Event::EventConst;
  GlobalEventSystem::Invoke(BaseEvent(EventConst::SCROLL_CHANGE_STATE, true));
  Run(30);
  EXPECT_NEAR(cam->transform()->localPosition().y, -0.9f, 1e-4f);
  GlobalEventSystem::Invoke(BaseEvent(EventConst::SCROLL_CHANGE_STATE, false));
  Run(30);
  EXPECT_NEAR(cam->transform()->localPosition().y, 0, 1e-4f);

  GlobalEventSystem::Invoke(BaseEvent(EventConst::SCROLL_CHANGE_STATE, true));
  Run(6);
  const float halfway = cam->transform()->localPosition().y;
  EXPECT_LT(halfway, 0);
  EXPECT_GT(halfway, -0.9f);
  BaseComponent* held = Held(true);
  auto f = Finger(0, Screen(0));
  Down(*f);
  f->behaviour = engine::Ref<Rindle::NuboWorldBehaviour>(held);
  f->touch->position = {1800, 540, 0};
  Move(*f);
  Run(30);
  EXPECT_FLOAT_EQ(cam->transform()->localPosition().y, halfway);
}

TEST_F(MovingCamTest, DestroyedCameraLeavesNoListeners) {
  auto* touch = Rindle::Manager::TouchManager::Instance();
  const int downs = touch->onTouchDown->MethoCount();
  EXPECT_GE(downs, 1);
  engine::Object::Destroy(cam->gameObject());
  EXPECT_EQ(touch->onTouchDown->MethoCount(), downs - 1);
  Run(2);
  // The drawer's event no longer reaches it.
  Rindle::Core::GlobalEventSystem::Invoke(
      Rindle::Core::BaseEvent(Rindle::Event::EventConst::SCROLL_CHANGE_STATE, true));
  Run(2);
}

}  // namespace
}  // namespace camdrawer_test
