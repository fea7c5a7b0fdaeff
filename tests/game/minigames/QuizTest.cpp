// The drawn-answer quiz: what the recogniser's answer means, strokes collected into one drawing
// within a second, only the first finger drawing, new pictures after right answers, and one way
// out however many right answers follow the tenth.
#include <cmath>

#include "MiniGameFixture.h"
#include "Scripts/Game/Office/OfficeGameContrl.h"
#include "Scripts/Game/Office/Questions.h"
#include "Scripts/View/BaseView.h"
#include "engine/input/InputSystem.h"

namespace minigames_test {
namespace {

using engine::GesturePoint;
using Rindle::Game::OfficeGameContrl;
using Rindle::Game::Questions;

std::vector<GesturePoint> Line(engine::Vector2 a, engine::Vector2 b, int stroke, int n = 20) {
  std::vector<GesturePoint> out;
  for (int i = 0; i <= n; ++i) {
    float t = static_cast<float>(i) / n;
    out.emplace_back(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, stroke);
  }
  return out;
}

// A child's tick and cross in screen pixels as the boards record them (y negated), a little
// uneven.
std::vector<GesturePoint> HandTick() {
  // Both arms carry stroke number 0, so the tick counts as one stroke, with its corner (150, -250)
  // listed twice.
  auto a = Line({100, -300}, {150, -250}, 0);
  auto b = Line({150, -250}, {260, -400}, 0);
  a.insert(a.end(), b.begin(), b.end());
  // The wobble comes from a sine of the index, at most 3 pixels either way, so the drawing is
  // uneven yet the same on each run.
  for (std::size_t i = 0; i < a.size(); ++i) a[i].Y += 3.0f * std::sin(static_cast<float>(i));
  return a;
}
std::vector<GesturePoint> HandCross() {
  auto a = Line({100, -400}, {230, -270}, 0);
  // The second bar has its own stroke number, so the jump from (230, -270) to (235, -405) is not
  // taken for a drawn line.
  auto b = Line({235, -405}, {95, -265}, 1);
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Adds nothing of its own; the base fixture supplies the problems list that the log checks read.
class RecogniserTest : public MiniGameFixture {};

TEST_F(RecogniserTest, ConfidentMatchesAnswerAndRightMeansTick) {
  struct Case {
    std::string cls;
    float score;
    std::optional<bool> answer;
  };
  // The score has to be above 0.75: 0.76 answers and exactly 0.75 does not. "upright" shows that a
  // class name need not be exactly "right" to mean a tick.
  for (const Case& c : {Case{"right", 0.9f, true}, Case{"cross", 0.9f, false}, Case{"upright", 0.76f, true},
                        Case{"right", 0.75f, std::nullopt}, Case{"cross", 0.2f, std::nullopt}}) {
    SCOPED_TRACE(c.cls + " " + std::to_string(c.score));
    // Emptied for each case, or a message logged by an earlier one would be counted again.
    problems.clear();
    EXPECT_EQ(Questions::AnswerOf({c.cls, c.score}), c.answer);
    bool logged = false;
    for (const auto& p : problems) logged = logged || p.find("你确定你不是乱改的？") != std::string::npos;
    // The message must appear exactly when there is no answer; a confident match stays quiet.
    EXPECT_EQ(logged, !c.answer.has_value());
  }
  // The shipped templates: each is recognised as itself, and a child's tick and cross as theirs.
  const auto set = Questions::LoadTrainingSet();
  ASSERT_GE(set.size(), 4u);
  // Takes templates 0, 17, 34 and so on. Each one is itself a member of the set, so its best match
  // is an exact one and the score comes out near 1.
  for (std::size_t i = 0; i < set.size(); i += 17) {
    const auto& g = set[i];
    auto r = engine::PointCloudRecognizer::Classify(g, set);
    EXPECT_NEAR(r.Score, 1.0f, 1e-4) << g.Name();
  }
  auto tick = engine::PointCloudRecognizer::Classify(engine::Gesture(HandTick()), set);
  EXPECT_EQ(Questions::AnswerOf(tick), true) << tick.GestureClass << " " << tick.Score;
  auto cross = engine::PointCloudRecognizer::Classify(engine::Gesture(HandCross()), set);
  EXPECT_EQ(Questions::AnswerOf(cross), false) << cross.GestureClass << " " << cross.Score;
}

// Plays the real scene through injected touches. Start has to run first in each test, since it
// finds the controller and the two boards that Stroke and the checks use.
class Quiz : public MiniGameFixture {
 protected:
  void Start(bool mapRun = false) {
    Enter("Office", mapRun);
    quiz = engine::FindObjectOfType<OfficeGameContrl>();
    ASSERT_NE(quiz, nullptr);
    ASSERT_EQ(quiz->sprites.size(), 10u);
    left = quiz->questions[0].get();
    right = quiz->questions[1].get();
  }
  // Screen point of a point of the board given in units from its centre.
  engine::Vector2 On(Questions* board, float x, float y) const {
    // The offset is added in world units and only then turned into screen pixels, because touches
    // are injected in pixels.
    return Screen(board->transform()->position() + engine::Vector3(x, y, 0));
  }
  // A frame runs after each event so that the board sees the touch go down, move and lift
  // separately. One stroke takes 14 frames: one for the press, twelve for the moves, one for the
  // release.
  void Stroke(Questions* board, engine::Vector2 from, engine::Vector2 to, int finger = 0) {
    using engine::InputSystem;
    InputSystem::InjectTouchDown(finger, On(board, from.x, from.y));
    Run(1);
    for (int i = 1; i <= 12; ++i) {
      float t = i / 12.0f;
      InputSystem::InjectTouchMove(finger, On(board, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
      Run(1);
    }
    InputSystem::InjectTouchUp(finger, On(board, to.x, to.y));
    Run(1);
  }
  OfficeGameContrl* quiz = nullptr;
  Questions* left = nullptr;
  Questions* right = nullptr;
};

TEST_F(Quiz, TwoStrokesWithinASecondAreOneDrawing) {
  Start();
  left->right_answer = false;  // a cross is right
  Stroke(left, {-1.5f, 1.5f}, {1.5f, -1.5f});
  Seconds(0.5f);
  // The number is -1 on a clear board, 0 after the first stroke and 1 after the second; the half
  // second waited is too short to close the drawing.
  EXPECT_EQ(left->strokeId, 0) << "still collecting";
  Stroke(left, {1.5f, 1.5f}, {-1.5f, -1.5f});
  EXPECT_EQ(left->strokeId, 1);
  // Longer than the one second of quiet that ends a drawing, so by now it has been judged and the
  // board wiped.
  Seconds(1.2f);
  EXPECT_EQ(quiz->trueNum, 1);
  EXPECT_EQ(left->strokeId, -1) << "the board is cleared";
  EXPECT_TRUE(left->points.empty());
  EXPECT_TRUE(left->gestureLinesRenderer.empty());

  // A pause longer than a second splits the cross into two lone bars, neither of them a cross.
  left->right_answer = false;
  Stroke(left, {-1.5f, 1.5f}, {1.5f, -1.5f});
  Seconds(1.3f);
  Stroke(left, {1.5f, 1.5f}, {-1.5f, -1.5f});
  Seconds(1.3f);
  // Still the 1 from the first half of the test: neither lone bar added to it.
  EXPECT_EQ(quiz->trueNum, 1);
}

TEST_F(Quiz, OnlyTheFirstFingerDrawsAndOnlyInsideItsBoard) {
  Start();
  Stroke(left, {-1, 0}, {1, 0}, 1);
  EXPECT_TRUE(left->points.empty());
  EXPECT_EQ(left->strokeId, -1);
  // A stroke on the left board leaves the right board clear.
  Stroke(left, {-1, 0}, {1, 0});
  EXPECT_FALSE(left->points.empty());
  EXPECT_TRUE(right->points.empty());
  for (const auto& p : left->points) {
    // Recorded points hold screen pixels with y negated, so the sign is turned back before the
    // conversion to world space.
    const engine::Vector3 w = engine::Camera::main()->ScreenToWorldPoint({p.X, -p.Y, 10});
    // Contains tests depth too, so the box's own centre z is put in and only x and y decide.
    EXPECT_TRUE(left->box->bounds().Contains({w.x, w.y, left->box->bounds().center.z}));
  }
}

TEST_F(Quiz, ARightAnswerShowsAPictureNeitherBoardShows) {
  Start();
  for (int round = 0; round < 6; ++round) {
    const int before = left->index;
    // Forced in each round, because the picture chosen after the last right answer has set its own
    // value and a cross is what gets drawn.
    left->right_answer = false;
    Stroke(left, {-1.5f, 1.5f}, {1.5f, -1.5f});
    Stroke(left, {1.5f, 1.5f}, {-1.5f, -1.5f});
    Seconds(1.2f);
    ASSERT_EQ(quiz->trueNum, round + 1);
    EXPECT_NE(left->index, before);
    // The new picture must differ both from the one just answered and from the one on the other
    // board.
    EXPECT_NE(left->index, right->index);
    EXPECT_EQ(left->right_answer, static_cast<bool>(quiz->answers[static_cast<std::size_t>(left->index)]));
    EXPECT_EQ(left->spriteRenderer->sprite(), quiz->sprites[static_cast<std::size_t>(left->index)].sprite);
  }
  // A wrong answer keeps picture and count.
  const int index = left->index;
  // Now a tick would be right, so the same cross is a wrong answer.
  left->right_answer = true;
  Stroke(left, {-1.5f, 1.5f}, {1.5f, -1.5f});
  Stroke(left, {1.5f, 1.5f}, {-1.5f, -1.5f});
  Seconds(1.2f);
  EXPECT_EQ(quiz->trueNum, 6);
  EXPECT_EQ(left->index, index);
}

// Calls CorrectAnswer directly, without drawing, to go three past the tenth in both kinds of run.
TEST_F(Quiz, RightAnswersAfterTheTenthLeaveOnlyOnce) {
  for (bool mapRun : {false, true}) {
    SCOPED_TRACE(mapRun ? "map run" : "room run");
    Start(mapRun);
    // The room run comes first and leaves the count at 1, so it is zeroed before the map run.
    ads = 0;
    for (int i = 0; i < 13; ++i) quiz->CorrectAnswer();
    EXPECT_TRUE(quiz->flower->gameObject()->activeSelf());
    RunUntil([&] { return lm->TargetScene() != "Office"; }, 400);
    // A map run ends with a single backRec panel and no ad; a room run ends with one ad and the
    // way to OfficeRoom.
    if (mapRun) {
      EXPECT_EQ(ads, 0);
      EXPECT_EQ(engine::GameObject::Find("Canvas")->transform()->Find("backRec") != nullptr, true);
      int panels = 0;
      for (auto* v : engine::FindObjectsOfType<Rindle::View::BaseView>(true)) panels += v->UIViewID() == "backRec";
      EXPECT_EQ(panels, 1);
    } else {
      EXPECT_EQ(ads, 1);
      EXPECT_EQ(lm->TargetScene(), "OfficeRoom");
    }
    // Gives a repeated exit time to show itself before the ads are counted again.
    Seconds(4);
    EXPECT_EQ(ads, mapRun ? 0 : 1);
    if (!mapRun) {
      // The room must be loaded and idle before the loop enters the quiz scene a second time.
      RunUntil([] { return Active() == "OfficeRoom" && Idle(); });
      Run(2);
    }
  }
}

}  // namespace
}  // namespace minigames_test
