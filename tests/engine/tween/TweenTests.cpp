/*
 * Checks the tween engine by stepping DOTween::Update by hand with a fixed 1/60 s delta, so no
 * world or frame loop is needed. Tweens read and write plain variables through getter and setter
 * lambdas, and callbacks append to a log whose order is compared. Durations are picked to span
 * whole frames, which lets a test name the exact frame where something starts or ends. Single
 * tweens come first, then sequences that own their children, then eases, shakes and paths. The
 * active tweens are global state, cleared before and after each fixture test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {
namespace {

// At this step 0.1 s is 6 frames, 0.5 s is 30 and 1 s is 60; the frame counts below are worked out
// from it.
constexpr float kStep = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { DOTween::Clear(); }
  // The tweens made by Make hold lambdas that capture this, so they must be dropped before the
  // fixture is destroyed.
  void TearDown() override { DOTween::Clear(); }

  // Passes the same delta as scaled and unscaled time; a test that needs them to differ calls
  // Update itself.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) DOTween::Update(kStep, kStep);
  }
  // 0 -> end over duration, linear, counting callbacks into the log.
  Tween Make(float end, float duration) {
    // The tween acts on m_x and logs to m_log, so two tweens from Make in one test share both. The
    // handle is returned with auto-kill still on, and callers chain further settings before the
    // first Step.
    Tween t = DOTween::To([this] { return m_x; }, [this](float v) { m_x = v; }, end, duration).SetEase(Ease::Linear);
    t.OnStart([this] { m_log.push_back("start"); });
    t.OnComplete([this] { m_log.push_back("complete"); });
    t.OnKill([this] { m_log.push_back("kill"); });
    t.OnStepComplete([this] { m_log.push_back("step"); });
    return t;
  }
  int Count(const std::string& what) const { return static_cast<int>(std::count(m_log.begin(), m_log.end(), what)); }

  float m_x = 0.0f;
  std::vector<std::string> m_log;
};

TEST_F(TweenTest, PlaysFromCurrentValueAndAutoKillsAfterComplete) {
  Tween t = Make(10.0f, 1.0f);
  m_x = 2.0f;  // read when the tween starts, not when it is made
  Step(30);
  // Starting from 2, half way to 10 is 6; a start value of 0 taken at creation would give 5.
  EXPECT_NEAR(m_x, 6.0f, 1e-4f);
  EXPECT_TRUE(t.IsPlaying());
  Step(30);
  EXPECT_FLOAT_EQ(m_x, 10.0f);
  EXPECT_FALSE(t.IsActive());
  // A tween without loops still reports one finished step, and it does so before complete. Kill
  // comes last, from auto-kill.
  EXPECT_EQ(m_log, (std::vector<std::string>{"start", "step", "complete", "kill"}));
  Step(5);
  EXPECT_EQ(m_log.size(), 4u);
}

TEST_F(TweenTest, DelayHoldsStartUntilItEndsOnTheExactFrame) {
  Tween t = Make(1.0f, 0.5f).SetDelay(0.4f);
  Step(23);
  EXPECT_TRUE(m_log.empty());
  m_x = 0.5f;
  Step(1);  // 24 frames = 0.4 s: starts now, from 0.5
  EXPECT_EQ(m_log, (std::vector<std::string>{"start"}));
  // The starting frame reads the start value but does not move it yet, as no time is left after
  // the delay. The full 30 frames of the duration follow.
  EXPECT_FLOAT_EQ(m_x, 0.5f);
  Step(30);
  EXPECT_FLOAT_EQ(m_x, 1.0f);
  EXPECT_EQ(Count("complete"), 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  DOTween::To([this] { return m_x; }, [this](float v) { m_x = v; }, 1.0f, 1.0f);
  Step(30);
  // OutQuad gives 0.75 at half time, so a linear default would fail here with 0.5.
  EXPECT_NEAR(m_x, EaseEvaluate(Ease::OutQuad, 0.5f), 1e-4f);
}

// One control call made half way through a 0 to 10 tween, with the value, callback counts and
// liveness expected ten frames later.
struct ControlCase {
  const char* name;
  std::function<void(Tween&)> action;
  float expectedValue;
  int completes;
  int kills;
  bool active;
};

TEST_F(TweenTest, KillCompleteAndControlTable) {
  const ControlCase cases[] = {
      {"kill", [](Tween& t) { t.Kill(); }, 5.0f, 0, 1, false},
      {"kill completing", [](Tween& t) { t.Kill(true); }, 10.0f, 1, 1, false},
      {"complete", [](Tween& t) { t.Complete(); }, 10.0f, 1, 1, false},
      {"pause", [](Tween& t) { t.Pause(); }, 5.0f, 0, 0, true},
      {"rewind", [](Tween& t) { t.Rewind(); }, 0.0f, 0, 0, true},
      {"goto", [](Tween& t) { t.Goto(0.25f); }, 2.5f, 0, 0, true},
      {"kill twice", [](Tween& t) { t.Kill(); t.Kill(true); t.Complete(); t.Play(); }, 5.0f, 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DOTween::Clear();
    m_x = 0.0f;
    m_log.clear();
    Tween t = Make(10.0f, 1.0f);
    Step(30);
    c.action(t);
    // For "goto" this also shows that the jump leaves the tween paused: 2.5 would otherwise have
    // grown to about 4.17 in ten frames.
    Step(10);  // paused or rewound tweens stay put
    EXPECT_NEAR(m_x, c.expectedValue, 1e-4f);
    EXPECT_EQ(Count("complete"), c.completes);
    EXPECT_EQ(Count("kill"), c.kills);
    EXPECT_EQ(t.IsActive(), c.active);
  }
}

TEST_F(TweenTest, PlayResumesAndRestartReplaysFromStartValues) {
  // Auto-kill must be off, or the tween would die on completion and Restart would have no effect.
  Tween t = Make(10.0f, 1.0f).SetAutoKill(false);
  Step(30);
  t.Pause();
  Step(30);
  t.Play();
  Step(30);
  EXPECT_FLOAT_EQ(m_x, 10.0f);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_TRUE(t.IsActive());  // no auto-kill
  t.Restart();
  // Restart writes the start value at once, before any update runs.
  EXPECT_FLOAT_EQ(m_x, 0.0f);
  Step(60);
  EXPECT_FLOAT_EQ(m_x, 10.0f);
  // The start callback belongs to the first play and is not repeated by Restart, while complete
  // fires at the end of both plays.
  EXPECT_EQ(Count("start"), 1);
  EXPECT_EQ(Count("complete"), 2);
}

// One loop setting with the value expected at the end of each 30-frame leg.
struct LoopCase {
  int loops;
  LoopType type;
  std::vector<float> legEnds;  // value after each full leg
  int steps;                   // OnStepComplete calls after those legs
  bool activeAfter;
};

TEST_F(TweenTest, LoopTable) {
  const LoopCase cases[] = {
      {1, LoopType::Restart, {10}, 1, false},
      {0, LoopType::Restart, {10}, 1, false},  // 0 plays once
      {3, LoopType::Restart, {10, 10, 10}, 3, false},
      {2, LoopType::Yoyo, {10, 0}, 2, false},
      {3, LoopType::Yoyo, {10, 0, 10}, 3, false},
      {3, LoopType::Incremental, {10, 20, 30}, 3, false},
      {-1, LoopType::Yoyo, {10, 0, 10, 0, 10}, 5, true},
      {-1, LoopType::Incremental, {10, 20, 30}, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "loops " << c.loops << " type " << static_cast<int>(c.type));
    DOTween::Clear();
    m_x = 0.0f;
    m_log.clear();
    Tween t = Make(10.0f, 0.5f).SetLoops(c.loops, c.type);
    for (float expected : c.legEnds) {
      Step(30);
      EXPECT_NEAR(m_x, expected, 1e-3f);
    }
    EXPECT_EQ(Count("step"), c.steps);
    // An endless tween reports its steps but never completes, so it stays active until something
    // kills it.
    EXPECT_EQ(Count("complete"), c.activeAfter ? 0 : 1);
    EXPECT_EQ(t.IsActive(), c.activeAfter);
  }
}

TEST_F(TweenTest, YoyoLegRunsTheEaseBackwards) {
  Tween t = DOTween::To([this] { return m_x; }, [this](float v) { m_x = v; }, 1.0f, 1.0f)
                .SetEase(Ease::InQuad)
                .SetLoops(2, LoopType::Yoyo);
  Step(75);  // a quarter into the backward leg
  // The backward leg reads the same curve from its end: a quarter in, InQuad is taken at 0.75 and
  // gives 0.5625. Easing the return leg afresh would give 1 - 0.0625 = 0.9375.
  EXPECT_NEAR(m_x, EaseEvaluate(Ease::InQuad, 0.75f), 1e-3f);
}

TEST_F(TweenTest, SeveralCallbacksRunInOrderAndAKillInsideStopsTheRest) {
  Tween t = Make(1.0f, 0.1f);
  // A second OnComplete is added to the one set by Make and does not replace it.
  t.OnComplete([this] { m_log.push_back("complete2"); });
  Step(6);
  EXPECT_EQ(m_log, (std::vector<std::string>{"start", "step", "complete", "complete2", "kill"}));

  m_log.clear();
  Tween u = Make(1.0f, 1.0f);
  // Kill runs its callback on the spot, and the update callback registered after this one is then
  // skipped, even within the same frame.
  u.OnUpdate([&u] { u.Kill(); });
  u.OnUpdate([this] { m_log.push_back("late update"); });
  Step(3);
  EXPECT_EQ(m_log, (std::vector<std::string>{"start", "kill"}));
}

TEST_F(TweenTest, DeadTargetEndsSilently) {
  bool alive = true;
  // The second argument tells whether the target still exists. Once it returns false, the tween
  // ends where it stands, at 5, with neither complete nor kill reported.
  Tween t = Make(10.0f, 1.0f).SetTarget(&alive, [&alive] { return alive; });
  Step(30);
  alive = false;
  const float at = m_x;
  Step(60);
  EXPECT_FLOAT_EQ(m_x, at);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(m_log, (std::vector<std::string>{"start"}));
}

TEST_F(TweenTest, KillByTargetTouchesOnlyThatTarget) {
  int a = 0, b = 0;
  float y = 0.0f;
  Tween ta = Make(10.0f, 1.0f).SetTarget(&a);
  Tween tb = DOTween::To([&y] { return y; }, [&y](float v) { y = v; }, 10.0f, 1.0f).SetTarget(&b);
  Step(30);
  // Kill by target returns the number of tweens it ended, and true first completes them. The
  // second call for the same target finds nothing and returns 0.
  EXPECT_EQ(DOTween::Kill(&a, true), 1);
  EXPECT_FLOAT_EQ(m_x, 10.0f);
  EXPECT_EQ(Count("complete"), 1);
  EXPECT_TRUE(tb.IsActive());
  EXPECT_EQ(DOTween::Kill(&a), 0);
  EXPECT_EQ(DOTween::Kill(&b), 1);
  EXPECT_FALSE(tb.IsActive());
  EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheScaledDelta) {
  float y = 0.0f;
  Make(1.0f, 1.0f);
  DOTween::To([&y] { return y; }, [&y](float v) { y = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  // The first argument is scaled time and the second unscaled. SetUpdate(true) picks the second,
  // so y reaches 0.5 while m_x stands still.
  for (int i = 0; i < 30; ++i) DOTween::Update(0.0f, kStep);  // time scale 0
  EXPECT_FLOAT_EQ(m_x, 0.0f);
  EXPECT_NEAR(y, 0.5f, 1e-4f);
}

TEST_F(TweenTest, RelativeAndFrom) {
  m_x = 3.0f;
  // The end value becomes an offset from the start: 3 + 2 = 5.
  Make(2.0f, 1.0f).SetRelative();
  Step(60);
  EXPECT_FLOAT_EQ(m_x, 5.0f);

  m_x = 1.0f;
  Make(0.0f, 1.0f).From();  // jumps to 0 now, then grows back to 1
  // From swaps the two ends, and the jump is visible before any Step.
  EXPECT_FLOAT_EQ(m_x, 0.0f);
  Step(30);
  EXPECT_NEAR(m_x, 0.5f, 1e-4f);
  Step(30);
  EXPECT_FLOAT_EQ(m_x, 1.0f);
}

TEST_F(TweenTest, IntAndVectorValues) {
  int n = 0;
  DOTween::To([&n] { return n; }, [&n](int v) { n = v; }, 3, 1.0f).SetEase(Ease::Linear);
  Vector3 v{1, 1, 1};
  DOTween::To([&v] { return v; }, [&v](Vector3 x) { v = x; }, Vector3(3, -1, 1), 1.0f).SetEase(Ease::Linear);
  Step(30);
  // The integer is interpolated as a fraction and rounded; cutting off the fraction would give 1.
  EXPECT_EQ(n, 2);  // 1.5 rounds to even
  EXPECT_NEAR(v.x, 2.0f, 1e-4f);
  EXPECT_NEAR(v.y, 0.0f, 1e-4f);
  Step(30);
  EXPECT_EQ(n, 3);
}

TEST_F(TweenTest, TweenMadeInsideACallbackStartsWithTheNextUpdate) {
  float y = 0.0f;
  Make(1.0f, 0.1f).OnComplete([&y] {
    DOTween::To([&y] { return y; }, [&y](float v) { y = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  });
  Step(6);
  // The new tween must not be advanced by the update that made it. If it were, the check after 30
  // more frames would see 31/60, about 0.517.
  EXPECT_FLOAT_EQ(y, 0.0f);
  Step(30);
  EXPECT_NEAR(y, 0.5f, 1e-4f);
}

TEST_F(TweenTest, VirtualTweenAndDelay) {
  std::vector<float> seen;
  // This form has a given start value instead of a getter. The setter runs once per update, three
  // times in 0.05 s, with no extra call for the start value.
  DOTween::To([&seen](float v) { seen.push_back(v); }, 5.0f, 6.0f, 0.05f).SetEase(Ease::Linear);
  int fired = 0;
  DOTween::Delay(0.1f, [&fired] { ++fired; });
  Step(5);
  EXPECT_EQ(fired, 0);
  Step(1);
  EXPECT_EQ(fired, 1);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen.back(), 6.0f);
}

TEST_F(TweenTest, WaitForCompletionInARoutine) {
  Tween t = Make(1.0f, 0.1f);
  WaitUntil w = t.WaitForCompletion();
  EXPECT_FALSE(w.predicate());
  Step(6);
  // By now auto-kill has removed the tween, so the predicate has to count a dead tween as
  // finished; otherwise a waiting routine would hang.
  EXPECT_TRUE(w.predicate());
}

// --- sequences -------------------------------------------------------------------------------

class SequenceTest : public TweenTest {
 protected:
  // The tween keeps the raw pointer, so the variable must outlive the tween's last update. It logs
  // nothing, unlike Make.
  Tween Of(float* v, float end, float duration) {
    return DOTween::To([v] { return *v; }, [v](float x) { *v = x; }, end, duration).SetEase(Ease::Linear);
  }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalsAndCallbacksOnOneTimeline) {
  float a = 0, b = 0, c = 0;
  std::vector<std::string> calls;
  Sequence s = DOTween::Sequence();
  s.Append(Of(&a, 1.0f, 0.5f));                        // 0.0 - 0.5
  // Join starts together with the tween appended last, at 0. Being longer, it pushes the end of
  // the timeline to 1.0, and the interval is counted from there.
  s.Join(Of(&b, 1.0f, 1.0f));                          // 0.0 - 1.0
  s.AppendInterval(0.5f);                              // to 1.5
  s.AppendCallback([&] { calls.push_back("cb " + std::to_string(a + b)); });
  s.Append(Of(&c, 2.0f, 0.5f));                        // 1.5 - 2.0
  // A callback inserted inside the timeline leaves its length alone.
  s.InsertCallback(0.25f, [&] { calls.push_back("early"); });
  s.OnComplete([&] { calls.push_back("done"); });
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);

  Step(15);  // 0.25
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  EXPECT_NEAR(b, 0.25f, 1e-4f);
  EXPECT_EQ(calls, (std::vector<std::string>{"early"}));
  Step(60);  // 1.25
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_FLOAT_EQ(c, 0.0f);
  Step(15);  // 1.5
  // The callback reads a and b when it fires, at 1.5 s, when both have finished: 1 + 1 = 2.
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "cb 2.000000"}));
  Step(15);  // 1.75
  EXPECT_NEAR(c, 1.0f, 1e-4f);
  Step(15);
  EXPECT_FLOAT_EQ(c, 2.0f);
  EXPECT_EQ(calls.back(), "done");
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, LaterTweenStartsFromWhereTheEarlierOneLeftAndRestartLoopsRewind) {
  // The drawer button wiggle: to 15, to -15, back to 0, twice.
  float angle = 0.0f;
  std::vector<float> legStarts;
  Sequence s = DOTween::Sequence();
  s.Append(Of(&angle, 15.0f, 0.15f)).Append(Of(&angle, -15.0f, 0.3f)).Append(Of(&angle, 0.0f, 0.15f));
  s.SetLoops(2);
  int steps = 0;
  s.OnStepComplete([&steps] { ++steps; });
  Step(9);
  EXPECT_NEAR(angle, 15.0f, 1e-3f);
  Step(9);  // halfway through the second: 0
  // The second child reads its start value when its turn comes, so it runs from 15 to -15 and
  // passes 0 half way. Had it read 0 at creation, it would be at -7.5.
  EXPECT_NEAR(angle, 0.0f, 1e-3f);
  Step(9);
  EXPECT_NEAR(angle, -15.0f, 1e-3f);
  Step(9);
  EXPECT_NEAR(angle, 0.0f, 1e-3f);
  // Frame 36 ends the first 0.6 s loop. The next loop rewinds the children to their start values,
  // so nine frames later the angle is 15 again.
  EXPECT_EQ(steps, 1);
  Step(9);
  EXPECT_NEAR(angle, 15.0f, 1e-3f);
  Step(27);
  EXPECT_NEAR(angle, 0.0f, 1e-3f);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoSequencePlaysBackwardsAndRefiresCallbacks) {
  float a = 0.0f;
  int calls = 0;
  Sequence s = DOTween::Sequence();
  s.Append(Of(&a, 1.0f, 0.5f)).InsertCallback(0.25f, [&calls] { ++calls; });
  s.SetLoops(2, LoopType::Yoyo);
  Step(30);
  EXPECT_FLOAT_EQ(a, 1.0f);
  Step(15);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  Step(15);
  EXPECT_NEAR(a, 0.0f, 1e-4f);
  // The timeline crosses 0.25 once forwards and once backwards, and the callback fires for both.
  EXPECT_EQ(calls, 2);
}

TEST_F(SequenceTest, KillAndCompleteOfASequence) {
  float a = 0, b = 0;
  int childCompletes = 0, seqCompletes = 0, late = 0;
  Tween first = Of(&a, 1.0f, 0.5f).OnComplete([&] { ++childCompletes; });
  Sequence s = DOTween::Sequence();
  s.Append(first).Append(Of(&b, 1.0f, 0.5f)).AppendCallback([&late] { ++late; });
  s.OnComplete([&seqCompletes] { ++seqCompletes; });
  first.Kill();  // belongs to the sequence now: ignored
  Step(15);
  s.Kill();
  Step(60);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(b, 0.0f);
  // The counters only go up, so a zero sum means that none of them fired: a plain Kill runs no
  // completion of the sequence, its child or its pending callback.
  EXPECT_EQ(seqCompletes + childCompletes + late, 0);
  EXPECT_FALSE(first.IsActive());

  Sequence s2 = DOTween::Sequence();
  s2.Append(Of(&a, 3.0f, 0.5f)).Append(Of(&b, 3.0f, 0.5f)).AppendCallback([&late] { ++late; });
  s2.OnComplete([&seqCompletes] { ++seqCompletes; });
  Step(1);
  // After a single frame both children still have to be carried to their ends, including the one
  // that has not started, and the appended callback fires as well.
  s2.Kill(true);
  EXPECT_FLOAT_EQ(a, 3.0f);
  EXPECT_FLOAT_EQ(b, 3.0f);
  EXPECT_EQ(late, 1);
  EXPECT_EQ(seqCompletes, 1);
}

TEST_F(SequenceTest, DelayedSequenceAndDelayedChild) {
  float a = 0.0f;
  Sequence s = DOTween::Sequence();
  s.Append(Of(&a, 1.0f, 0.5f).SetDelay(0.25f));
  s.SetDelay(0.5f);
  // A child's delay takes up room in the timeline, 0.25 + 0.5, while the sequence's own delay is
  // not part of its length.
  EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
  Step(30 + 15);
  // 45 frames are 0.75 s: 0.5 for the sequence's delay and 0.25 for the child's, so the child is
  // only about to move.
  EXPECT_NEAR(a, 0.0f, 1e-4f);
  Step(15);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
}

TEST_F(SequenceTest, DeadChildTargetIsSkippedWhileTheSequenceGoesOn) {
  float a = 0, b = 0;
  bool alive = true;
  bool done = false;
  Sequence s = DOTween::Sequence();
  s.Append(Of(&a, 1.0f, 0.5f).SetTarget(&alive, [&alive] { return alive; })).Append(Of(&b, 1.0f, 0.5f));
  s.OnComplete([&done] { done = true; });
  Step(15);
  alive = false;
  Step(45);
  // The child stops at its last value but keeps its slot, so b still starts at 0.5 s and the
  // sequence completes on time at frame 60.
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_TRUE(done);
}

TEST_F(SequenceTest, IntervalsAndPrependsKeepTheirLength) {
  float a = 0, b = 0;
  Sequence s = DOTween::Sequence();
  // The joined tween is shorter than the interval and adds nothing: 0.5 + 1.0 = 1.5.
  s.Append(Of(&a, 1.0f, 0.5f)).AppendInterval(1.0f).Join(Of(&b, 1.0f, 0.2f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  // Prepending shifts what is already there, so a has not moved after the first 0.25 s, and
  // completion moves to frame 105.
  s.PrependInterval(0.25f);
  EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
  int done = 0;
  s.OnComplete([&done] { ++done; });
  Step(15);
  EXPECT_FLOAT_EQ(a, 0.0f);
  Step(90);
  EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, NestedSequenceRunsInsideItsParent) {
  float a = 0, b = 0;
  Sequence inner = DOTween::Sequence();
  inner.Append(Of(&a, 1.0f, 0.25f)).Append(Of(&b, 1.0f, 0.25f));
  Sequence outer = DOTween::Sequence();
  outer.AppendInterval(0.5f).Append(inner).SetLoops(2);
  // Passing false leaves out the loops, giving the length of one leg: 0.5 for the interval and 0.5
  // for the inner sequence.
  EXPECT_FLOAT_EQ(outer.Duration(false), 1.0f);
  Step(45);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_NEAR(b, 0.0f, 1e-4f);  // starts on this very frame
  Step(15);
  EXPECT_FLOAT_EQ(b, 1.0f);
  Step(15);  // second leg: rewound to the start values
  // Frame 75 lies in the second leg's opening interval. The inner children are not running yet, so
  // the zeros come from the rewind alone.
  EXPECT_FLOAT_EQ(a, 0.0f);
  EXPECT_FLOAT_EQ(b, 0.0f);
  Step(45);
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenTest, RestartFromOnCompleteKeepsTheTween) {
  int plays = 0;
  Tween t = Make(1.0f, 0.1f);
  t.OnComplete([&t, &plays] {
    // Restart inside the callback has to hold off the auto-kill that would follow it. Three plays
    // take 18 of the 30 frames, and the third, not restarted, is killed as usual.
    if (++plays < 3) t.Restart();
  });
  Step(30);
  EXPECT_EQ(plays, 3);
  EXPECT_FALSE(t.IsActive());
}

// --- eases, shakes, paths -------------------------------------------------------------------

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so a new ease is covered only if its value lies between these two.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    SCOPED_TRACE(e);
    EXPECT_NEAR(EaseEvaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(EaseEvaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f);
  }
  // Back eases leave the 0 to 1 range on purpose, so callers must not assume a clamped result.
  EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.7f), 1.0f);
  EXPECT_LT(EaseEvaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_NEAR(EaseEvaluate(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
  // The first bounce lands here: 7.5625 * (1 / 2.75)^2 = 1.
  EXPECT_NEAR(EaseEvaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5f);
}

TEST_F(TweenTest, ShakeStaysWithinStrengthAndEndsAtTheStart) {
  Vector3 p{1, 2, 0};
  float maxOff = 0.0f;
  DOTween::Shake([&p] { return p; }, [&p](Vector3 v) { p = v; }, 0.5f, Vector3(0.3f, 0.3f, 0.0f));
  for (int i = 0; i < 29; ++i) {
    Step();
    maxOff = std::max(maxOff, Vector3::Distance(p, Vector3(1, 2, 0)));
  }
  EXPECT_GT(maxOff, 0.05f);
  // The limit applies to the length of the offset and not to each axis: 0.3 on both axes at once
  // would be about 0.424. The factor allows for float rounding.
  EXPECT_LE(maxOff, 0.3f * 1.0001f);
  Step();
  EXPECT_EQ(p, Vector3(1, 2, 0));
}

TEST_F(TweenTest, PathGoesThroughWaypointsAtConstantSpeed) {
  Vector3 p{0, 0, 0};
  DOTween::Path([&p] { return p; }, [&p](Vector3 v) { p = v; }, {Vector3(3, 0, 0), Vector3(3, 1, 0)}, 1.0f)
      .SetEase(Ease::Linear);
  Step(45);  // 3 of 4 units
  // The path starts from the current position, so it is 3 + 1 = 4 units long and 0.75 s covers 3
  // of them. Giving both segments equal time would put the point at (3, 0.5).
  EXPECT_NEAR(p.x, 3.0f, 1e-3f);
  EXPECT_NEAR(p.y, 0.0f, 1e-3f);
  Step(15);
  EXPECT_NEAR(p.y, 1.0f, 1e-4f);

  Vector3 q{0, 0, 0};
  DOTween::Path([&q] { return q; }, [&q](Vector3 v) { q = v; }, {Vector3(1, 1, 0), Vector3(2, 0, 0)}, 1.0f,
                PathType::CatmullRom)
      .SetEase(Ease::Linear);
  Step(60);
  EXPECT_NEAR(q.x, 2.0f, 1e-4f);
  EXPECT_NEAR(q.y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
