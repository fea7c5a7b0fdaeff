// The ball-throwing game on the shipped scene: the swipe that throws (its travel threshold, its
// direction), the rise, the goal and the landing, the out-of-view reset on real time, and the
// result panel's faces, marks, score and single victory.
#include <cmath>

#include "MiniGameFixture.h"
#include "Scripts/Game/Basketball/AnimationPanel.h"
#include "Scripts/Game/Basketball/Basketball.h"
#include "Scripts/Manager/EffectManager.h"
#include "engine/input/InputSystem.h"
#include "engine/time/Time.h"

namespace minigames_test {
namespace {

using Rindle::Game::Basketball;
using engine::TouchPhase;

TEST(BasketballThrow, TheSwipeGivesTheThrowDirection) {
  struct Case {
    engine::Vector2 swipe;
    engine::Vector2 expected;
  };
  const float x24 = 0.24f, x25 = 0.25f;
  const Case cases[] = {
      {{0, -5}, {0, 1}},                                             // straight down: straight up
      {{0, 0}, {0, 1}},                                              // no travel: straight up
      {{x24, std::sqrt(1 - x24 * x24)}, {0, 1}},                     // |x| 0.24 is dropped
      {{-x24, -std::sqrt(1 - x24 * x24)}, {0, 1}},
      {{x25, std::sqrt(1 - x25 * x25)}, {x25, 1}},                   // |x| 0.25 is kept
      {{-3 * x25, -3 * std::sqrt(1 - x25 * x25)}, {-x25, 1}},        // length does not matter
  };
  for (const Case& c : cases) {
    const engine::Vector2 v = Basketball::ThrowVector({1, 1}, engine::Vector2(1, 1) + c.swipe);
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.swipe.x << "," << c.swipe.y;
    EXPECT_EQ(v.y, 1.0f);
  }
}

class BallGame : public MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    engine::Time::SetRealtimeClock([this] { return clock; });
  }
  void TearDown() override {
    engine::Time::SetRealtimeClock(nullptr);
    MiniGameFixture::TearDown();
  }
  void Start(bool mapRun = false) {
    Enter("Basketball", mapRun);
    auto* queue = Rindle::Manager::AssetBundleAsyncManager::Instance();
    RunUntil([queue] { return queue->loaders.empty(); });  // the group's clips and the effects are in
    ball = engine::FindObjectOfType<Basketball>();
    ASSERT_NE(ball, nullptr);
    panel = AnimationPanel::Ins();
    ASSERT_NE(panel, nullptr);
    RunUntil([&] { return ball->rigidbody2d != nullptr; }, 10);
    ASSERT_TRUE(ball->rigidbody2d);
  }
  // A swipe from the ball's rest place upward by `travel` world units, the finger kept down.
  void SwipeUp(float travel, float dx = 0) {
    const engine::Vector3 rest = Basketball::RestPosition();
    from = ExactScreen({rest.x, rest.y});
    engine::InputSystem::InjectTouchDown(0, from);
    Run(1);
    to = ExactScreen({rest.x + dx, ToolsByTovik::MyTools::TouchPosWithWorld().y + travel});
    engine::InputSystem::InjectTouchMove(0, to);
    Run(1);
  }
  void Release() {
    engine::InputSystem::InjectTouchUp(0, to);
    Run(1);
  }
  int Victories() const {
    int n = 0;
    for (const auto& info : Rindle::Manager::EffectManager::Instance()->effectInfos)
      n += info && info->name == MiniGameFrame::VictoryEffect;
    return n;
  }
  std::string Score() const { return panel->scoreText ? panel->scoreText->text() : ""; }

  double clock = 100.0;
  Basketball* ball = nullptr;
  AnimationPanel* panel = nullptr;
  engine::Vector2 from, to;
};

TEST_F(BallGame, ATravelOfExactlyTwoDoesNotThrowAndAnyMoreThrowsAFrameLater) {
  Start();
  SwipeUp(2.0f);
  Run(3);
  EXPECT_EQ(ball->touchPhase, TouchPhase::Moved) << "travel " << ball->currentMousePos.y - ball->startMousePos.y;
  EXPECT_FALSE(ball->rigidbody2d->simulated());

  // Further up by a thousandth: simulation on and Ended in that frame, the impulse the next.
  to = ExactScreen({Basketball::RestPosition().x, ball->startMousePos.y + 2.001f});
  engine::InputSystem::InjectTouchMove(0, to);
  Run(1);
  EXPECT_EQ(ball->touchPhase, TouchPhase::Ended);
  EXPECT_TRUE(ball->rigidbody2d->simulated());
  Release();  // the throw does not wait for the release, nor is it undone by it
  EXPECT_EQ(ball->touchPhase, TouchPhase::Canceled);
  Run(1);
  EXPECT_NEAR(ball->rigidbody2d->velocity().x, 0.0f, 1e-4f);
  EXPECT_GT(ball->rigidbody2d->velocity().y, 12.0f);
  EXPECT_FALSE(ball->collider2d->enabled()) << "the ball passes the hoop while rising";
}

TEST_F(BallGame, ReleasingBeforeTheThresholdLeavesTheBallAtRest) {
  Start();
  SwipeUp(1.5f);
  Release();
  Run(5);
  EXPECT_EQ(ball->touchPhase, TouchPhase::Stationary);
  EXPECT_FALSE(ball->rigidbody2d->simulated());
  EXPECT_EQ(ball->transform()->localPosition(), Basketball::RestPosition());
  SwipeUp(2.5f);  // a new press starts a new swipe
  Run(1);
  EXPECT_EQ(ball->touchPhase, TouchPhase::Canceled);
}

// A straight throw rises shrinking (1 toward 0.6 as the upward speed falls), switches its collider
// on once it falls, drops through the hoop's trigger (one goal, however long it stays inside) and
// lands: no miss for a scored throw, and the ball is back at rest 2.5 s after the last contact.
TEST_F(BallGame, AStraightThrowRisesShrinkingScoresOnceAndIsPutBackAfterItsFade) {
  Start();
  SwipeUp(2.5f);
  Release();
  float lastScale = 1.0f;
  int rising = 0;
  while (ball->touchPhase == TouchPhase::Canceled && rising < 300) {
    Run(1);
    ++rising;
    const float s = ball->transform()->localScale().x;
    if (ball->touchPhase == TouchPhase::Canceled) {
      EXPECT_NEAR(s, Basketball::RiseScale(ball->rigidbody2d->velocity().y, ball->FORCE), 1e-4f);
      EXPECT_LE(s, lastScale + 1e-5f);
      EXPECT_FALSE(ball->collider2d->enabled());
    }
    lastScale = s;
  }
  ASSERT_EQ(ball->touchPhase, TouchPhase::Stationary);
  EXPECT_TRUE(ball->collider2d->enabled());
  EXPECT_LT(lastScale, 0.7f);
  EXPECT_GT(lastScale, 0.59f);

  RunUntil([&] { return ball->fallFade != nullptr; }, 300);
  ASSERT_TRUE(ball->fallFade != nullptr) << "the ball never landed";
  EXPECT_TRUE(ball->isGoal);
  EXPECT_EQ(panel->count, 1);
  EXPECT_EQ(panel->fails, 0) << "a scored throw counts no miss on landing";
  EXPECT_FLOAT_EQ(ball->transform()->position().z, 1.0f);
  // The ball bounces; each contact restarts the 2.5 s fade.
  RunUntil([&] { return ball->transform()->localPosition() == Basketball::RestPosition(); }, 900);
  EXPECT_EQ(ball->transform()->localPosition(), Basketball::RestPosition());
  EXPECT_EQ(ball->transform()->localScale(), engine::Vector3(1, 1, 1));
  EXPECT_FLOAT_EQ(ball->sr->color().a, 1.0f);
  EXPECT_FALSE(ball->isGoal);
  EXPECT_FALSE(ball->collider2d->enabled());
  EXPECT_EQ(panel->count, 1);
}

// A ball out of view waits one second of real time (not of game time); presses in that second
// are lost.
TEST_F(BallGame, ABallOutOfViewIsPutBackOneRealSecondLater) {
  Start();
  ball->rigidbody2d->SetSimulated(true);
  ball->transform()->SetLocalPosition({40, 40, -1});
  Run(2);  // the engine tells the ball it is seen by no camera
  ASSERT_TRUE(ball->ifOutOfBorder);
  clock += 0.9;
  SwipeUp(2.5f);
  Run(2);
  EXPECT_NE(ball->transform()->localPosition(), Basketball::RestPosition());
  EXPECT_NE(ball->touchPhase, TouchPhase::Canceled) << "a press while out of view threw the ball";
  Release();
  clock += 0.2;
  Run(1);
  EXPECT_FALSE(ball->ifOutOfBorder);
  EXPECT_EQ(ball->transform()->localPosition(), Basketball::RestPosition());
  EXPECT_EQ(ball->touchPhase, TouchPhase::Stationary);
}

// A missed ball counts a miss at each ground contact and is put back 2.5 s after the last one.
TEST_F(BallGame, EveryGroundContactOfAMissCountsAndRestartsTheFade) {
  Start();
  ball->collider2d->SetEnabled(true);
  ball->rigidbody2d->SetSimulated(true);
  ball->transform()->SetLocalPosition({-6, -1, -1});
  RunUntil([&] { return panel->fails > 0; }, 200);
  ASSERT_EQ(panel->fails, 1);
  EXPECT_EQ(panel->count, 0);
  RunUntil([&] { return ball->transform()->localPosition() == Basketball::RestPosition(); }, 600);
  EXPECT_EQ(ball->transform()->localPosition(), Basketball::RestPosition());
  EXPECT_GE(panel->fails, 1);
  EXPECT_FLOAT_EQ(ball->sr->color().a, 1.0f);
}

// The panel over a game: faces by streak, marks never switched off, the score tweened to
// goals × 10, one victory at the third goal; a fourth goal still scores.
TEST_F(BallGame, ThePanelFollowsGoalsAndMissesAndTheThirdGoalWinsOnce) {
  Start();
  ASSERT_EQ(panel->toggles.size(), 3u);
  ASSERT_EQ(panel->happinessSpr.size(), 3u);
  ASSERT_EQ(panel->unhappinessSpr.size(), 3u);
  ASSERT_TRUE(panel->scoreText);
  EXPECT_NE(panel->scoreText->font(), nullptr) << "the score's own font";

  panel->Win();
  panel->Win();
  EXPECT_EQ(panel->animationImg->sprite(), panel->happinessSpr[1]);
  panel->Fail();
  Seconds(0.4f);
  EXPECT_EQ(panel->animationImg->sprite(), panel->unhappinessSpr[0]);
  EXPECT_TRUE(panel->toggles[0]->isOn());
  EXPECT_TRUE(panel->toggles[1]->isOn());
  EXPECT_FALSE(panel->toggles[2]->isOn());
  EXPECT_EQ(Score(), "20");
  for (int i = 0; i < 4; ++i) panel->Fail();
  EXPECT_EQ(panel->animationImg->sprite(), panel->unhappinessSpr[2]) << "the last face stays for longer streaks";

  EXPECT_EQ(Victories(), 0);
  panel->Win();
  EXPECT_EQ(Victories(), 1);
  panel->Win();
  for (int i = 0; i < 3; ++i) panel->Win();
  Seconds(0.4f);
  EXPECT_EQ(panel->animationImg->sprite(), panel->happinessSpr[2]);
  EXPECT_EQ(Score(), "70");
  EXPECT_EQ(Victories(), 1) << "goals after the third show no second victory";
}

// The win's continuation acts only while the game is still there: Back pressed while the victory
// plays leaves for the room, and the effect's stop then neither opens a panel nor loads again.
TEST_F(BallGame, BackDuringTheVictoryLeavesOnceAndTheStopDoesNothing) {
  Start();
  for (int i = 0; i < 3; ++i) panel->Win();
  Click("Canvas/Back");
  RunUntil([&] { return Active() == "PlayGround" && Idle(); }, 1200);
  ASSERT_EQ(Active(), "PlayGround");
  Seconds(4.0f);
  EXPECT_EQ(Active(), "PlayGround");
  EXPECT_EQ(lm->TargetScene(), "PlayGround");
  EXPECT_FALSE(NextRoomShown());
  EXPECT_EQ(ads, 1);
}

}  // namespace
}  // namespace minigames_test
