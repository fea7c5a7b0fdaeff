/*
 * Checks the tween shortcuts on transforms, UI rectangles and coloured components by running real
 * frames. SetUp empties the world, the hooks and the tweens and then registers the tween phase, so
 * that running frames moves tweens forward. The tests then compare a value partway or at the end
 * with the one the easing predicts. The expected values take a frame as 1/60 s, and a tween
 * already advances in the first frame after its creation.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/tween/Shortcuts.h"

namespace engine {
namespace {

// Stands in for a renderer: any component with color()/SetColor() gets DOColor and DOFade.
class FakeRenderer : public Component {
 public:
  Color color() const { return m_color; }
  void SetColor(Color c) { m_color = c; }

 private:
  Color m_color = Color::white();
};

class ShortcutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::ResetWorld();
    FrameLoop::ClearHooks();
    DOTween::Clear();
    RegisterTweenPhase();
  }
  void TearDown() override {
    DOTween::Clear();
    Application::ResetWorld();
    FrameLoop::ClearHooks();
  }
  static void Frames(int n) { FrameLoop::RunFrames(n); }
};

TEST_F(ShortcutTest, MovesThroughTheFrameLoop) {
  GameObject* go = GameObject::Create("Bus");
  Transform* t = go->transform();
  t->SetPosition({0, 1, 0});
  int completes = 0;
  DOMoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&completes] { ++completes; });
  Frames(30);
  EXPECT_NEAR(t->position().x, 2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(t->position().y, 1.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(t->position().x, 4.0f);
  EXPECT_EQ(completes, 1);
}

TEST_F(ShortcutTest, DestroyedTargetEndsSilentlyAlsoInsideASequence) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  int calls = 0;
  // Both callbacks raise the same counter, so zero at the end means that neither completion nor
  // kill was reported for the destroyed target.
  Tween move = DOLocalMove(a->transform(), {5, 0, 0}, 1.0f).OnComplete([&calls] { ++calls; }).OnKill([&calls] {
    ++calls;
  });
  Sequence s = DOTween::Sequence();
  s.Append(DOScale(a->transform(), 2.0f, 0.5f)).Append(DOScale(b->transform(), 3.0f, 0.5f));
  bool seqDone = false;
  s.OnComplete([&seqDone] { seqDone = true; });
  Frames(10);
  Object::Destroy(a);
  // The sequence lasts 1 s, or 60 frames, and 70 have run by now. Losing the target of its first
  // half must neither stop it nor keep the second half from running.
  Frames(60);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(seqDone);
  EXPECT_EQ(b->transform()->localScale(), Vector3(3, 3, 3));
}

TEST_F(ShortcutTest, KillByTargetKeepsOtherTargets) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  DOScale(a->transform(), 2.0f, 1.0f);
  DOMove(a->transform(), {1, 1, 0}, 1.0f);
  DOScale(b->transform(), 2.0f, 1.0f).SetEase(Ease::Linear);
  Frames(30);
  // With true the tweens jump to their end values before they go, and the result counts the tweens
  // killed, here the scale and the move.
  EXPECT_EQ(DOKill(a->transform(), true), 2);
  EXPECT_EQ(a->transform()->localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(a->transform()->position(), Vector3(1, 1, 0));
  EXPECT_FALSE(DOTween::IsTweening(a->transform()));
  EXPECT_TRUE(DOTween::IsTweening(b->transform()));
  EXPECT_EQ(DOKill(static_cast<Component*>(b->transform())), 1);  // same key through a base
}

TEST_F(ShortcutTest, FastRotationTakesTheShortWay) {
  GameObject* go = GameObject::Create("Arm");
  go->transform()->SetLocalEulerAngles({0, 0, 350});
  // From 350 to 10 the short way is +20 degrees, so halfway is 360, the same as 0. The long way of
  // -340 would be at 180 there.
  DOLocalRotate(go->transform(), {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(Mathf::DeltaAngle(go->transform()->localEulerAngles().z, 0.0f), 0.0f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(Mathf::DeltaAngle(go->transform()->localEulerAngles().z, 10.0f), 0.0f, 1e-3f);

  go->transform()->SetLocalEulerAngles({0, 0, 0});
  DOLocalRotate(go->transform(), {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  // FastBeyond360 keeps the full two turns: a quarter of 720 is 180, while the short way would not
  // move at all.
  Frames(15);
  EXPECT_NEAR(Mathf::DeltaAngle(go->transform()->localEulerAngles().z, 180.0f), 0.0f, 1e-2f);
}

TEST_F(ShortcutTest, FadeAndColourOfAnyColouredComponent) {
  GameObject* go = GameObject::Create("Sun");
  auto* r = go->AddComponent<FakeRenderer>();
  DOFade(r, -0.5f, 1.0f).SetEase(Ease::Linear);  // below 0 is kept
  Frames(60);
  EXPECT_FLOAT_EQ(r->color().a, -0.5f);
  DOColor(r, Color(0, 0, 1, 1), 0.5f).SetEase(Ease::Linear);
  // Halfway through 0.5 s: red goes from 1 to 0 and is at 0.5, and alpha goes from -0.5 to 1 and
  // is at 0.25.
  Frames(15);
  EXPECT_NEAR(r->color().r, 0.5f, 1e-4f);
  EXPECT_NEAR(r->color().a, 0.25f, 1e-4f);
  EXPECT_EQ(DOKill(r), 1);
}

TEST_F(ShortcutTest, AnchoredPositionOfUi) {
  GameObject* go = GameObject::CreateUI("Drawer");
  RectTransform* rt = go->rectTransform();
  ASSERT_NE(rt, nullptr);
  DOAnchorPosY(rt, 60.0f, 0.3f).SetDelay(0.15f);
  Frames(9);  // the delay ends in this frame: the slide starts from 0
  EXPECT_NEAR(rt->anchoredPosition().y, 0.0f, 1e-4f);
  // The slide of 0.3 s takes 18 frames, counted from the end of the delay.
  Frames(18);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 60.0f);
}

TEST_F(ShortcutTest, EndlessYoyoPulseWithSineEase) {
  GameObject* go = GameObject::Create("play");
  Tween pulse = DOScale(go->transform(), 0.8f, 0.4f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  // One leg of 0.4 s is 24 frames: down to 0.8, then back to 1.0. The loop has no end, so only a
  // kill finishes it.
  Frames(24);
  EXPECT_NEAR(go->transform()->localScale().x, 0.8f, 1e-4f);
  Frames(24);
  EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4f);
  Frames(600);
  EXPECT_TRUE(pulse.IsPlaying());
  pulse.Kill();
}

}  // namespace
}  // namespace engine
