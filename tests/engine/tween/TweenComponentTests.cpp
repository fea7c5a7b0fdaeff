/*
 * Drives tween components through the real frame loop and checks the transforms or colours they
 * write. Each test adds a component, sets its public fields, then runs whole frames of 1/60 s, so
 * the fields must be set before the first frame that reads them. The world, frame hooks, tweens
 * and colour finders are global, which is why the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenComponents.h"

namespace engine {
namespace {

class Tint : public Component {
 public:
  Color color() const { return m_color; }
  void SetColor(Color c) { m_color = c; }

 private:
  Color m_color = Color::white();
};

class TweenComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::ResetWorld();
    FrameLoop::ClearHooks();
    DOTween::Clear();
    RegisterTweenPhase();
    RegisterTweenTypes(Registry::Default());
  }
  void TearDown() override {
    // Finders live outside the world, so resetting it would not remove the one added by the fade
    // test.
    TweenAnimation::ClearColorTargetFinders();
    DOTween::Clear();
    Application::ResetWorld();
    FrameLoop::ClearHooks();
  }
};

TEST_F(TweenComponentTest, AuthoredAnimationPlaysFromItsFirstFrame) {
  GameObject* go = GameObject::Create("Star");
  auto* anim = static_cast<TweenAnimation*>(go->AddComponent("DOTweenAnimation"));
  ASSERT_NE(anim, nullptr);
  anim->animationType = "LocalMove";
  anim->endValueV3 = {0, 2, 0};
  anim->duration = 0.5f;
  anim->easeType = "Linear";
  anim->loops = 2;
  anim->loopType = "Yoyo";
  FrameLoop::RunFrames(16);  // made in frame 1 and advanced in it too: 16/60 s in
  // A leg lasts 30 frames, so 16 frames give 2 * 16/30 = 1.0667, the same as 1 + 2/30. The next 60
  // frames pass the end of the second leg, which returns to 0.
  EXPECT_NEAR(go->transform()->localPosition().y, 1.0f + 2.0f / 30.0f, 1e-3f);
  FrameLoop::RunFrames(60);
  EXPECT_NEAR(go->transform()->localPosition().y, 0.0f, 1e-4f);
  EXPECT_FALSE(anim->tween().IsActive());
}

TEST_F(TweenComponentTest, PausedUntilPlayedAndPausedAgain) {
  GameObject* go = GameObject::Create("Lantern");
  auto* anim = go->AddComponent<TweenAnimation>();
  anim->animationType = "Scale";
  // With this flag the scale goes to endValueFloat. Duration keeps its default, and 1.5 after 30
  // frames means that is one second.
  anim->optionalBool0 = true;
  anim->endValueFloat = 2.0f;
  anim->easeType = "Linear";
  anim->autoPlay = false;
  anim->loops = -1;
  FrameLoop::RunFrames(10);
  EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));
  anim->DOPlay();
  FrameLoop::RunFrames(30);
  EXPECT_NEAR(go->transform()->localScale().x, 1.5f, 1e-3f);
  anim->DOPause();
  FrameLoop::RunFrames(30);
  EXPECT_NEAR(go->transform()->localScale().x, 1.5f, 1e-3f);
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(TweenComponentTest, PathRunsItsCompletionAndStaysForReplays) {
  GameObject* go = GameObject::Create("GameObject");
  auto* path = go->AddComponent<TweenPath>();
  path->waypoints = {Vector3(1, 0, 0), Vector3(1, 1, 0)};
  path->duration = 0.5f;
  path->easeType = "Linear";
  path->autoPlay = false;
  // Without this the finished tween would be gone and DORestart would have nothing to replay.
  path->autoKill = false;
  int overs = 0;
  path->AddOnComplete([&overs] { ++overs; });
  FrameLoop::RunFrames(3);
  path->DOPlay();
  FrameLoop::RunFrames(31);
  EXPECT_EQ(go->transform()->position(), Vector3(1, 1, 0));
  EXPECT_EQ(overs, 1);
  go->transform()->SetPosition({0, 0, 0});
  path->DORestart();
  FrameLoop::RunFrames(31);
  EXPECT_EQ(overs, 2);
}

TEST_F(TweenComponentTest, FadeNeedsAColourFinder) {
  GameObject* go = GameObject::Create("Glow");
  auto* tint = go->AddComponent<Tint>();
  // A finder returns false to decline an object; otherwise it fills in both accessors. They hold a
  // Ref and test it on each call, because the component may be destroyed while the tween runs.
  TweenAnimation::AddColorTargetFinder(
      [](GameObject* g, std::function<Color()>& get, std::function<void(Color)>& set) {
        Ref<Tint> t(g->GetComponent<Tint>());
        if (!t) return false;
        get = [t] { return t ? t->color() : Color(); };
        set = [t](Color c) {
          if (t) t->SetColor(c);
        };
        return true;
      });
  auto* anim = go->AddComponent<TweenAnimation>();
  anim->animationType = "Fade";
  anim->endValueFloat = 0.0f;
  anim->duration = 0.5f;
  FrameLoop::RunFrames(40);
  EXPECT_FLOAT_EQ(tint->color().a, 0.0f);
}

}  // namespace
}  // namespace engine
