// Background groups record their layers' start positions and move nothing; the follow step, when
// called, shifts the layers by the clamped offset.
#include <cmath>

#include "CamDrawerFixture.h"
#include "Scripts/View/BGContrl.h"

namespace camdrawer_test {
namespace {

using Rindle::View::AnimationCurve;
using Rindle::View::BGContrl;
using Rindle::View::NuboBgUnit;

class BGContrlTest : public CamDrawerFixture {
 protected:
  engine::Transform* Layer(const char* name, engine::Vector3 at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    return go->transform();
  }
};

TEST_F(BGContrlTest, GroupsRecordStartPositionsAndTheGameMovesNoLayer) {
  engine::Transform* a = Layer("Far", {1, 2, 5});
  engine::Transform* b = Layer("Near", {-3, 0, 2});
  engine::Transform* c = Layer("Sky", {0, 4, 9});
  auto* bgc = engine::GameObject::Create("BG")->AddComponent<BGContrl>();
  NuboBgUnit plain;
  plain.allBG = {engine::Ref<engine::Transform>(a), engine::Ref<engine::Transform>(b)};
  NuboBgUnit odd;
  odd.unusual = true;
  // A flat curve at 5 cannot be mistaken for the common one, which returns its input: at 0.5 they
  // give 5 and 0.5.
  odd.curve = AnimationCurve::Linear(0, 5, 1, 5);
  odd.anim = Rindle::View::Anim::LoopMove;
  odd.allBG = {engine::Ref<engine::Transform>(c)};
  // The groups are copied in before the first frame, which records the start positions; the
  // results are therefore read from bgc, not from the local units.
  bgc->bgUnits = {plain, odd};
  Run(1);
  ASSERT_TRUE(bgc->isInitialized());
  ASSERT_EQ(bgc->bgUnits[0].allBGPoses.size(), 2u);
  EXPECT_EQ(bgc->bgUnits[0].allBGPoses[0], engine::Vector3(1, 2, 5));
  EXPECT_EQ(bgc->bgUnits[0].allBGPoses[1], engine::Vector3(-3, 0, 2));
  EXPECT_EQ(bgc->bgUnits[1].allBGPoses, std::vector<engine::Vector3>{engine::Vector3(0, 4, 9)});
  // The common curve goes to ordinary groups; the unusual one keeps its own.
  EXPECT_FLOAT_EQ(bgc->bgUnits[0].curve.Evaluate(1.5f), 1.5f);
  EXPECT_FLOAT_EQ(bgc->bgUnits[1].curve.Evaluate(0.5f), 5);

  Enter();
  SetCamX(7);
  // Camera at 7, room entered, every group invoked and ten frames run: the layers must still stand
  // exactly at their start.
  for (auto& unit : bgc->bgUnits) unit.Invoke();
  Run(10);
  EXPECT_EQ(a->position(), engine::Vector3(1, 2, 5));
  EXPECT_EQ(b->position(), engine::Vector3(-3, 0, 2));
  EXPECT_EQ(c->position(), engine::Vector3(0, 4, 9));
}

// The expected values follow from camera distance times speed, clamped to 2 either way, then
// halved. For camera -1 and speed 3 that is -3, clamped to -2, giving -1 and x 9. Speed counts
// before the clamp; applied afterwards it would give 8.5.
TEST_F(BGContrlTest, FollowStepShiftsByTheClampedOffset) {
  struct Case {
    float cameraX;
    float speed;
    float expectX;  // layer start x is 10, centre 0, range 2, coefficient 0.5
  } cases[] = {
      {0, 1, 10}, {-1, 1, 9.5f}, {1, 1, 10.5f}, {-5, 1, 9}, {5, 1, 11}, {-1, 3, 9},
  };
  engine::Transform* layer = Layer("Hill", {10, 1, 0});
  NuboBgUnit unit;
  unit.coefficient = 0.5f;
  unit.allBG = {engine::Ref<engine::Transform>(layer)};
  // Records the start position directly, with no component or frame involved, so the follow step
  // has a base to shift from.
  unit.Init();
  // One unit serves all cases on purpose: each step starts from the recorded position, not the
  // last one. After 9.5, camera 1 gives 10.5, where accumulating shifts would give 10.
  for (const Case& c : cases) {
    unit.speed = c.speed;
    unit.FollowCamMove(c.cameraX);
    EXPECT_FLOAT_EQ(layer->position().x, c.expectX) << c.cameraX << " x" << c.speed;
    EXPECT_FLOAT_EQ(layer->position().y, 1);
  }
}

// The curve falls from 1 at time 0 to 0 at time 1, so 0.25 gives 0.75. Before the first key and
// after the last, the nearest key's value holds.
TEST(AnimationCurveTest, StraightLinesBetweenKeysAndFlatOutside) {
  AnimationCurve drag = AnimationCurve::Linear(0, 1, 1, 0);
  struct Case {
    float t, v;
  } cases[] = {{-1, 1}, {0, 1}, {0.25f, 0.75f}, {0.5f, 0.5f}, {1, 0}, {3, 0}};
  for (auto c : cases) EXPECT_FLOAT_EQ(drag.Evaluate(c.t), c.v) << c.t;
  // A default-constructed curve gives 0, and a NaN time gives the first key's value, so NaN does
  // not spread into positions.
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  EXPECT_FLOAT_EQ(drag.Evaluate(std::nanf("")), 1);
}

}  // namespace
}  // namespace camdrawer_test
