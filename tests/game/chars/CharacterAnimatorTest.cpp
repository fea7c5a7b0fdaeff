/*
 * Drives a character's animator directly and checks the two things it controls: how far the limbs
 * swing and which named animation is current. Drag samples go into ActionMove, which stores swing
 * angles that later frames ease back to zero and apply to the arms and legs. State calls are
 * checked in the animator's current and last infos and also in the armature, because the recorded
 * state and the animation being played can differ. Run advances the frames between a call and the
 * check of its effect.
 */
#include <cmath>

#include "Scripts/Manager/VTouch.h"
#include "game/chars/CharsFixture.h"

namespace chars_test {
namespace {

using Rindle::Component::Character::AnimationState;
using Rindle::Component::Character::CharacterAnimator;
using Rindle::Manager::VTouch;
using Rindle::Manager::VTouchInfo;
using Rindle::Model::HumanState;

class CharacterAnimatorTest : public CharsFixture {
 protected:
  // The limbs and animator are looked up after Ready. A failed assertion here makes gtest skip the
  // test body, so the tests can use animator without checking it.
  void SetUp() override {
    CharsFixture::SetUp();
    character = Ready(MakeCharacter());
    animator = character->Animator();
    ASSERT_NE(animator, nullptr);
    armature = character->transform()->Find("Armature")->gameObject()->GetComponent<engine::ArmatureComponent>();
  }
  // Hands one drag sample straight to the animator, bypassing the character's own touch checks.
  // The info is a local, so its address is valid only during the call.
  void Move(engine::Vector2 delta) {
    VTouchInfo info(0);
    info.touch = std::make_shared<VTouch>();
    info.touch->deltaPosition = delta;
    animator->ActionMove(&info);
  }
  // Euler angles are read back as 0 to 360, so a limb bent to -25 would read 335; this maps it to
  // -25 again.
  static float Z(engine::Transform* t) {
    float z = t->eulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  CharacterComponent* character = nullptr;
  CharacterAnimator* animator = nullptr;
  engine::ArmatureComponent* armature = nullptr;
};

// Each expected swing is four times the finger's delta, capped at 35: a delta of 2 gives 8, while
// 100 would give 400 and is cut to 35. Left angles are negative and right ones positive.
TEST_F(CharacterAnimatorTest, LimbSwingFromOneSample) {
  struct Case { const char* what; engine::Vector2 delta; float left, right, down; };
  const Case cases[] = {
      {"still", {0, 0}, 0, 0, 0},
      {"slow fall (a = -8) spreads nothing", {0, -2}, 0, 0, 0},
      {"fast fall (a = -12) spreads both sides", {0, -3}, -12, 12, -12},
      {"moving right swings the left side", {2, 0}, -8, 0, 0},
      {"moving left swings the right side", {-2, 0}, 0, 8, 0},
      {"fast right capped at 35", {100, 0}, -35, 0, 0},
      {"fast left capped at 35", {-100, 0}, 0, 35, 0},
      {"very fast fall capped at 35", {0, -100}, -35, 35, -35},
      {"rising moves nothing", {0, 50}, 0, 0, 0},
  };
  for (const auto& k : cases) {
    // The angles keep their largest swing between samples, so without this reset a case would
    // inherit the previous one's result.
    animator->leftangles = animator->rightangles = animator->downangles = 0;
    Move(k.delta);
    EXPECT_FLOAT_EQ(animator->leftangles, k.left) << k.what;
    EXPECT_FLOAT_EQ(animator->rightangles, k.right) << k.what;
    EXPECT_FLOAT_EQ(animator->downangles, k.down) << k.what;
  }
}

TEST_F(CharacterAnimatorTest, AnglesOnlyGrowDuringADrag) {
  // The first sample stores 5 * 4 = 20 degrees on the left. The next is worth only 4 and must not
  // pull it back, and the leftward one adds 12 on the right without touching the left.
  Move({5, 0});
  Move({1, 0});
  EXPECT_FLOAT_EQ(animator->leftangles, -20);
  Move({-3, 0});
  EXPECT_FLOAT_EQ(animator->leftangles, -20);
  EXPECT_FLOAT_EQ(animator->rightangles, 12);
}

TEST_F(CharacterAnimatorTest, SettlesAtSeventyDegreesPerSecond) {
  Move({100, 0});
  ASSERT_FLOAT_EQ(animator->leftangles, -35);
  // 15 frames at 60 a second give back 70 * 0.25 = 17.5 degrees, so -35 becomes about -17.5.
  Run(15);  // a quarter second
  EXPECT_NEAR(animator->leftangles, -35 + 70 * 0.25f, 0.2f);
  EXPECT_NEAR(Z(character->LeftArmTf.get()), animator->leftangles, 0.2f);
  EXPECT_NEAR(Z(character->LeftLegTf.get()), animator->leftangles, 0.2f);
  Run(20);
  // The remaining 17.5 degrees need about 15 of these 20 frames. The last step may overshoot zero
  // by less than one frame's worth, 70 / 60 or about 1.17 degrees, and the angle then stays there.
  EXPECT_GE(animator->leftangles, 0);
  EXPECT_LT(animator->leftangles, 70.0f / 60.0f + 0.01f);
  const float settled = animator->leftangles;
  Run(5);
  EXPECT_FLOAT_EQ(animator->leftangles, settled);
}

TEST_F(CharacterAnimatorTest, ChangeStateKeepsThePreviousOne) {
  animator->ChangeState("xiao", -1, HumanState::Default);
  // The second change moves the first info into LastInfo and marks it completed, with its name and
  // play count intact.
  animator->ChangeState("shuijiao", 3, HumanState::Sleep);
  EXPECT_EQ(animator->CurrentInfo().animationName, "shuijiao");
  EXPECT_EQ(animator->CurrentInfo().playTimes, 3);
  EXPECT_EQ(animator->CurrentInfo().humanState, HumanState::Sleep);
  EXPECT_EQ(animator->CurrentInfo().animationState, AnimationState::IsPlaying);
  EXPECT_EQ(animator->LastInfo().animationName, "xiao");
  EXPECT_EQ(animator->LastInfo().playTimes, -1);
  EXPECT_EQ(animator->LastInfo().animationState, AnimationState::IsCompleted);
}

TEST_F(CharacterAnimatorTest, AnimationChoiceByState) {
  struct Case { const char* what; std::function<void()> act; const char* state; HumanState posture; const char* playing; };
  // The cases share one animator and depend on their order: Sit records SitDown but plays nothing,
  // so the armature still shows the shuijiao left by the Sleep case.
  const Case cases[] = {
      {"Play Default", [&] { animator->Play(HumanState::Default); }, "moren", HumanState::Default, "moren"},
      {"Play Sleep", [&] { animator->Play(HumanState::Sleep); }, "shuijiao", HumanState::Sleep, "shuijiao"},
      {"Play Sit keeps the armature animation", [&] { animator->Play(HumanState::Sit); }, "SitDown", HumanState::Sit, "shuijiao"},
      {"Eat", [&] { animator->Eat(1); }, "chi", HumanState::Default, "chi"},
      {"Happy", [&] { animator->Happy(-1); }, "xiao", HumanState::Default, "xiao"},
      {"Default ends standing", [&] { animator->Default(-1); }, "moren", HumanState::Default, "moren"},
  };
  for (const auto& k : cases) {
    k.act();
    EXPECT_EQ(animator->CurrentInfo().animationName, k.state) << k.what;
    EXPECT_EQ(animator->CurrentInfo().humanState, k.posture) << k.what;
    EXPECT_EQ(armature->animation().lastAnimationName(), k.playing) << k.what;
  }
  // Default records twice, so both infos end on the default.
  EXPECT_EQ(animator->LastInfo().animationName, "moren");
  EXPECT_EQ(animator->CurrentInfo().playTimes, -1);
}

TEST_F(CharacterAnimatorTest, SmileAndEatReturnToDefault) {
  for (const char* name : {"xiao", "chi"}) {
    if (std::string(name) == "xiao") animator->Happy(-1); else animator->Eat(1);
    EXPECT_EQ(animator->CurrentInfo().animationName, name);
    // Both return to moren within 20 frames, even though Happy is given -1 and Eat 1. Going back
    // to the default records it twice, which is why LastInfo is moren too.
    Run(20);
    EXPECT_EQ(animator->CurrentInfo().animationName, "moren") << name;
    EXPECT_EQ(animator->LastInfo().animationName, "moren") << name;
    EXPECT_EQ(armature->animation().lastAnimationName(), "moren") << name;
  }
}

TEST_F(CharacterAnimatorTest, SitBendsLegsAndStandingStraightens) {
  // Both arms are raised first to show that sitting bends only the legs and leaves the arms at 60
  // degrees, while SitUp brings all four limbs back to zero.
  animator->RaiseHand(true, true);
  animator->RaiseHand(false, true);
  animator->SitDown();
  Run(30);
  EXPECT_NEAR(Z(character->LeftLegTf.get()), -25, 0.5f);
  EXPECT_NEAR(Z(character->RightLegTf.get()), 25, 0.5f);
  EXPECT_NEAR(Z(character->LeftArmTf.get()), -60, 0.5f);
  EXPECT_NEAR(Z(character->RightArmTf.get()), 60, 0.5f);
  EXPECT_EQ(animator->CurrentInfo().playTimes, 0);
  animator->SitUp();
  Run(30);
  for (auto* t : {character->LeftLegTf.get(), character->RightLegTf.get(), character->LeftArmTf.get(), character->RightArmTf.get()})
    EXPECT_NEAR(Z(t), 0, 0.5f);
  EXPECT_EQ(animator->CurrentInfo().animationName, "moren");
  EXPECT_EQ(animator->CurrentInfo().humanState, HumanState::Default);
}

}  // namespace
}  // namespace chars_test
