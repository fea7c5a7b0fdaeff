/*
 * Runs the particle component inside the frame loop and checks on which frame its stopped notice
 * reaches a behaviour on the same object. Systems are built inactive, given their values and then
 * activated; the listener adds its object's name and the frame number to a shared list that the
 * tests compare. The last two tests create a system from a JSON template and read back a drawn
 * pixel.
 */
#include <gtest/gtest.h>

#include "engine/audio/WorldFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareDevice.h"

using namespace engine;

namespace {

// Built on first use and kept for the whole run, so SetUp has to clear it or notices would carry
// over from one test to the next.
std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

// Hears the stopped notice, as the effect pool's behaviour does.
class StopListener : public Behaviour, public IParticleSystemStopped {
 public:
  // An entry such as star@61 lets one comparison check both who was told and in which frame.
  void OnParticleSystemStopped() override {
    Heard().push_back(gameObject()->name() + "@" + std::to_string(FrameLoop::frameCount()));
  }
};

class ParticleSystemTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    RegisterParticleTypes(Registry::Default());
    InstallParticleModule();
    // The template test names this type in its JSON, which needs the registered name.
    Registry::Default().Register<StopListener>("StopListener");
    Heard().clear();
  }

  // A system that bursts one particle at its start and then emits nothing more.
  static ParticleSystem* Burst(const std::string& name, float duration, bool loop, float lifetime,
                               Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetActive(false);  // author before it plays on activation
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main().duration = duration;
    ps->main().loop = loop;
    ps->main().startLifetime = lifetime;
    // The listener is told only under this action; the test of the other actions overwrites it.
    ps->main().stopAction = ParticleSystemStopAction::Callback;
    ps->emission().rateOverTime = 0;
    // The namespace is spelled out because inside this class the plain name means the static
    // method.
    ps->emission().bursts = {engine::Burst{0, 1}};
    go->AddComponent<StopListener>();
    // Still inactive here, so callers can change more values before they activate it.
    return ps;
  }
};

}  // namespace

TEST_F(ParticleSystemTest, PlaysOnActivationAndReportsTheNaturalEnd) {
  ParticleSystem* ps = Burst("star", 0.5f, false, 1.0f);
  EXPECT_FALSE(ps->isPlaying());
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_NE(ps->renderer(), nullptr);  // added on waking
  // Taken before the first frame runs, so the nth frame has the number start + n. Birth on frame 1
  // plus 60 frames of life gives start + 61.
  std::int64_t start = FrameLoop::frameCount();
  Frames(70);
  // Born in the first frame, the particle lives 60 frames; the notice comes on the frame it dies.
  ASSERT_EQ(Heard().size(), 1u);
  EXPECT_EQ(Heard()[0], "star@" + std::to_string(start + 61));
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, StopNoticeWaitsForTheLastLiveParticle) {
  ParticleSystem* ps = Burst("dust", 0.25f, true, 0.5f);
  ps->gameObject()->SetActive(true);
  Frames(20);  // bursts on frames 1 and 16
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  // Twenty frames have run, so the count at the start was stoppedAt - 20, and the frames named in
  // the comments are added to that.
  std::int64_t stoppedAt = FrameLoop::frameCount();
  Frames(100);
  ASSERT_EQ(Heard().size(), 1u);
  // The particle born on frame 16 lives 30 frames: gone on frame 46.
  EXPECT_EQ(Heard()[0], "dust@" + std::to_string(stoppedAt - 20 + 46));
}

TEST_F(ParticleSystemTest, LoopingSystemNeverReportsUntilStopped) {
  // The particle lives 6 frames of a 12-frame cycle, so the system is empty for about half of the
  // time, and that must not count as its end.
  ParticleSystem* ps = Burst("smoke", 0.2f, true, 0.1f);
  ps->gameObject()->SetActive(true);
  Frames(300);
  EXPECT_TRUE(Heard().empty());
  EXPECT_TRUE(ps->isPlaying());
  // Switching looping on while a once-only system plays keeps it going.
  ParticleSystem* once = Burst("once", 0.5f, false, 0.1f);
  once->gameObject()->SetActive(true);
  // By now the only particle has died, but the 30-frame duration is not over, so the system is
  // still playing when looping is switched on.
  Frames(10);
  once->main().loop = true;
  Frames(200);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(ParticleSystemTest, ChildrenPlayAndStopWithTheParentWhoseNoticeWaitsForThem) {
  ParticleSystem* parent = Burst("parent", 0.1f, false, 0.2f);
  ParticleSystem* child = Burst("child", 0.1f, false, 1.0f, parent->transform());
  // With this off, activation starts nothing, so the child can only be playing later because of
  // the parent's Play.
  parent->main().playOnAwake = false;
  child->main().playOnAwake = false;
  child->gameObject()->SetActive(true);
  parent->gameObject()->SetActive(true);
  EXPECT_FALSE(child->isPlaying());
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  std::int64_t start = FrameLoop::frameCount();
  Frames(80);
  // The parent's particle is gone on frame 13, but its notice waits for the child's, which
  // ends on frame 61.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"parent@" + std::to_string(start + 61),
                                              "child@" + std::to_string(start + 61)}));

  Heard().clear();
  parent->Play();
  Frames(2);
  // The first argument takes the child along. Its particle would have lived for 60 frames, but
  // once cleared, one more frame is enough for both notices.
  parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(child->particleCount(), 0);
  Frame();
  EXPECT_EQ(Heard().size(), 2u);
}

TEST_F(ParticleSystemTest, StopActionsAndHidingWithoutNotice) {
  ParticleSystem* hide = Burst("hide", 0.1f, false, 0.1f);
  hide->main().stopAction = ParticleSystemStopAction::Disable;
  hide->gameObject()->SetActive(true);
  // The object is destroyed while the frames run. A Ref then tests false, where a raw pointer
  // would dangle.
  Ref<GameObject> gone = Burst("gone", 0.1f, false, 0.1f)->gameObject();
  gone->GetComponent<ParticleSystem>()->main().stopAction = ParticleSystemStopAction::Destroy;
  gone->SetActive(true);
  Frames(30);
  EXPECT_FALSE(hide->gameObject()->activeSelf());
  EXPECT_FALSE(gone);
  EXPECT_TRUE(Heard().empty());  // not Callback: no notice to behaviours

  // Hiding a playing system ends it at once, silently; showing it again plays it afresh.
  ParticleSystem* pooled = Burst("pooled", 1.0f, false, 5.0f);
  pooled->gameObject()->SetActive(true);
  Frames(5);
  pooled->gameObject()->SetActive(false);
  EXPECT_EQ(pooled->particleCount(), 0);
  // The particle's 5 s are 300 frames, so a hidden system that went on running would have reported
  // by now.
  Frames(400);
  EXPECT_TRUE(Heard().empty());
  pooled->gameObject()->SetActive(true);
  EXPECT_TRUE(pooled->isPlaying());
  Frame();
  EXPECT_EQ(pooled->particleCount(), 1);
}

TEST_F(ParticleSystemTest, AuthoredInTemplatesAndCopiedByInstantiate) {
  // An array of two numbers is read as a range, so [0.5, 1.5] gives a constantMax of 1.5. The last
  // pair of the hex colour is alpha: 80 is 128, hence 128/255 below.
  WriteAsset("Prefabs/Effects/unlock.star.json", R"({"name": "unlock.star", "components": [
    {"type": "ParticleSystem",
     "main": {"duration": 0.5, "loop": false, "startLifetime": [0.5, 1.5], "startColor": "#FF000080",
              "stopAction": "Callback", "startSize": 0.3},
     "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 12}]},
     "shape": {"shapeType": "Circle", "radius": 0.5},
     "colorOverLifetime": {"enabled": true, "color": [{"time": 0, "color": [1,1,1,1]}, {"time": 1, "color": [1,1,1,0]}]},
     "textureSheetAnimation": {"enabled": true, "mode": "Sprites", "sprites": ["Atlas/Effects/star", "Atlas/Effects/none"]}},
    {"type": "ParticleSystemRenderer", "sortingOrder": 40},
    {"type": "StopListener"}]})");
  WriteAsset("Atlas/Effects/star.sprite.json", R"({"size": [64, 32]})");
  RegisterRenderTypes(Registry::Default());
  InstallRenderModule();
  FrameLoop::ClearHooks();  // only the particle step below
  // Clearing the hooks also dropped the step that SetUp had installed, so it has to be installed
  // again.
  InstallParticleModule();

  auto prefab = Resources::Load<GameObject>("Prefabs/Effects/unlock.star");
  ASSERT_TRUE(prefab);
  GameObject* fx = Object::Instantiate(prefab.get());
  auto* ps = fx->GetComponent<ParticleSystem>();
  ASSERT_TRUE(ps);
  EXPECT_FALSE(ps->main().loop);
  EXPECT_EQ(ps->main().stopAction, ParticleSystemStopAction::Callback);
  EXPECT_FLOAT_EQ(ps->main().startLifetime.constantMax, 1.5f);
  EXPECT_NEAR(ps->main().startColor.color().a, 128.0f / 255.0f, 1e-6);
  // The name without an asset keeps its place as an empty entry, so the list still has the
  // authored length.
  EXPECT_EQ(ps->textureSheetAnimation().spriteCount(), 2);
  EXPECT_TRUE(ps->textureSheetAnimation().GetSprite(0));
  EXPECT_FALSE(ps->textureSheetAnimation().GetSprite(1));
  EXPECT_EQ(fx->GetComponents<ParticleSystemRenderer>().size(), 1u);  // no second renderer
  EXPECT_EQ(ps->renderer()->sortingOrder(), 40);
  EXPECT_TRUE(ps->isPlaying());  // plays on creation
  Frame();
  EXPECT_EQ(ps->particleCount(), 12);
  // The longest possible life is 1.5 s, or 90 frames, so all twelve particles are gone, and
  // together they cause one notice.
  Frames(100);
  EXPECT_EQ(Heard().size(), 1u);
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnWithTheirColourAtTheirSortingOrder) {
  Graphics::SetDevice(std::make_unique<SoftwareDevice>(160, 90));
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->transform()->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  cam->SetBackgroundColor(Color::black());

  ParticleSystem* ps = Burst("glow", 5.0f, true, 5.0f);
  ps->main().startSpeed = 0;
  ps->main().startSize = 3;
  ps->main().startColor = Color::green();
  // Without a shape or any speed the particle stays at the origin, the point whose pixel is read
  // below.
  ps->shape().enabled = false;
  ps->gameObject()->SetActive(true);
  ps->renderer()->SetSortingOrder(5);
  // A red square under the same spot, at sorting order 0.
  GameObject* back = GameObject::Create("back");
  back->transform()->SetLocalScale({4, 4, 1});
  auto* sr = back->AddComponent<SpriteRenderer>();
  sr->SetSprite(Sprite::Create(Texture2D::Solid(100, 100, {255, 255, 255, 255}), Rect(0, 0, 100, 100), {0.5f, 0.5f}));
  sr->SetColor(Color::red());
  // The burst needs one step before there is a particle to draw.
  Frame();

  // Draws anew on each call, so a changed sorting order takes effect. Pixels lie row by row, 160
  // to a row: the point (80, 45) is at index 45 * 160 + 80 = 7280.
  auto centre = [&] {
    RenderSystem::RenderFrame();
    Vector3 s = cam->WorldToScreenPoint({0, 0, 0});
    const auto& px = Graphics::device().screenPixels();
    return px[static_cast<std::size_t>(s.y) * 160 + static_cast<std::size_t>(s.x)];
  };
  EXPECT_EQ(centre(), (Color32{0, 255, 0, 255}));
  // This is below the square's order 0, so the opaque red now has to cover the green.
  ps->renderer()->SetSortingOrder(-5);
  EXPECT_EQ(centre(), (Color32{255, 0, 0, 255}));
  // The device is global, so it is removed to keep it from later tests.
  Graphics::SetDevice(nullptr);
}
