/*
 * Exercises the pool of particle effects against the real templates. Showing an effect by name
 * returns a record tied to a particle instance, and once that show is closed or has played out,
 * the instance is free for a later show of the same name. A record belongs to a single show while
 * its instance is reused, so many checks compare records and instances separately. Frame counts
 * passed to Run decide on which side of a timer or of a burst's end a check falls.
 */
#include <gtest/gtest.h>

#include <memory>

#include "HubFixture.h"
#include "Scripts/Manager/EffectManager.h"
#include "engine/core/GameObject.h"

using Rindle::Manager::EffectManager;
using Rindle::Manager::EffectState;
using Rindle::Manager::LoadState;

namespace {

// The shipped templates under "Prefabs/Effects/".
class EffectManagerTest : public hub_test::HubFixture {
 protected:
  // Init only queues the template loads, and these complete one a frame, so 22 templates fit into
  // the 30 frames run here. A test that showed an effect earlier could find its template still
  // missing.
  void SetUp() override {
    HubFixture::SetUp();
    fx = std::make_unique<EffectManager>();
    fx->Init();
    Run(30);  // every template has arrived
  }
  void TearDown() override {
    fx.reset();
    HubFixture::TearDown();
  }
  // The checks run from the record to its particle system to its object, so a null record or a
  // lost instance counts as not shown and is not dereferenced.
  static bool Shown(const EffectManager::Info& info) {
    return info && info->Particle() && info->Particle()->gameObject()->activeSelf();
  }
  std::unique_ptr<EffectManager> fx;
};

TEST_F(EffectManagerTest, EveryRowHasATemplateWithAParticleSystem) {
  EXPECT_EQ(fx->Paths.size(), 22u);
  EXPECT_EQ(fx->prefabInfos.size(), 22u);
  for (auto& [name, info] : fx->prefabInfos) {
    ASSERT_TRUE(info->prefab) << name;
    EXPECT_TRUE(info->prefab->GetComponent<engine::ParticleSystem>()) << name;
  }
  EXPECT_FALSE(Logged("meiyou"));
}

TEST_F(EffectManagerTest, InstancesArePooledPerName) {
  auto a = fx->ShowEffect("小星星", engine::Vector3{1, 2, 0});
  auto b = fx->ShowEffect("小星星", engine::Vector3{0, 0, 0});
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->Particle(), b->Particle());
  EXPECT_EQ(a->playState, EffectState::IsPlaying);
  EXPECT_EQ(a->transform->position().x, 1.0f);
  // The instance is remembered on its own, because after Close it is the particle system, not the
  // record, that the next show is expected to share.
  engine::ParticleSystem* first = a->Particle();
  fx->Close(a);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  auto c = fx->ShowEffect("小星星", engine::Vector3{0, 0, 0});
  EXPECT_EQ(c->Particle(), first);
  EXPECT_TRUE(Shown(c));
  // Three shows leave two entries, as the third took over the closed instance and added nothing.
  EXPECT_EQ(fx->effectInfos.size(), 2u);

  // Two names over one template path keep separate pools.
  auto music = fx->ShowEffect("音乐室其他乐器特效", engine::Vector3{});
  engine::ParticleSystem* musicPs = music->Particle();
  fx->Close(music);
  // The music instance is free at this point, yet the other name must not take it. Pools go by
  // effect name, not by template path.
  auto other = fx->ShowEffect("其他的乐器的特效", engine::Vector3{});
  EXPECT_NE(other->Particle(), musicPs);
  auto musicAgain = fx->ShowEffect("音乐室其他乐器特效", engine::Vector3{});
  EXPECT_EQ(musicAgain->Particle(), musicPs);
}

TEST_F(EffectManagerTest, OneShotAtAPositionHidesWhenItEndsAndIsReused) {
  auto star = fx->ShowEffect("小星星", engine::Vector3{});
  engine::ParticleSystem* ps = star->Particle();
  Run(150);  // the burst has played out
  EXPECT_FALSE(ps->gameObject()->activeSelf());
  EXPECT_EQ(star->playState, EffectState::IsDisactive);
  auto again = fx->ShowEffect("小星星", engine::Vector3{});
  EXPECT_EQ(again->Particle(), ps);
  EXPECT_TRUE(Shown(again));
  Run(150);
  EXPECT_EQ(again->playState, EffectState::IsDisactive);  // fresh callbacks hid it again
}

TEST_F(EffectManagerTest, OnATargetItLoopsUntilStoppedThenDetachesAndFadesOut) {
  engine::GameObject* holder = engine::GameObject::Create("holder");
  auto star = fx->ShowEffect("小星星", holder->transform(), engine::Vector3{0, 1, 0});
  ASSERT_TRUE(star);
  EXPECT_EQ(star->transform->parent(), holder->transform());
  EXPECT_TRUE(star->Particle()->main().loop);
  // A one-shot is over within 150 frames, so being visible after 300 shows that the loop setting
  // took effect.
  Run(300);
  EXPECT_TRUE(Shown(star));
  fx->Stop(star);
  // Once detached, the fading particles no longer depend on the holder, whose destruction would
  // otherwise take them along.
  EXPECT_EQ(star->transform->parent(), nullptr);
  EXPECT_EQ(star->playState, EffectState::IsStoped);
  EXPECT_TRUE(Shown(star));  // its last particles are still alive
  Run(150);
  EXPECT_FALSE(star->Particle()->gameObject()->activeSelf());
  EXPECT_EQ(star->playState, EffectState::IsDisactive);
}

TEST_F(EffectManagerTest, TimedShowClosesAfterItsSeconds) {
  // The half second must run out after frame 25 and by frame 37, the two points where visibility
  // is checked.
  auto ice = fx->ShowEffect("干冰特效", engine::Vector3{}, 0.5f);
  Run(25);
  EXPECT_TRUE(Shown(ice));
  Run(12);
  EXPECT_FALSE(ice->Particle()->gameObject()->activeSelf());
  EXPECT_EQ(ice->playState, EffectState::IsDisactive);
}

TEST_F(EffectManagerTest, AKeptRecordOrATimedCloseNeverReachesALaterShow) {
  auto timed = fx->ShowEffect("干冰特效", engine::Vector3{}, 0.5f);
  engine::ParticleSystem* ps = timed->Particle();
  Run(5);
  // The show is closed by hand after 5 frames, while its half-second timer is still pending. That
  // timer must not close whatever show uses the instance next.
  fx->Close(timed);
  auto later = fx->ShowEffect("干冰特效", engine::Vector3{});
  ASSERT_EQ(later->Particle(), ps);  // the pool gave the instance to the later show
  EXPECT_NE(later, timed);
  Run(60);  // the first show's timer has fired
  EXPECT_TRUE(Shown(later));
  EXPECT_EQ(later->playState, EffectState::IsPlaying);
  // The kept record of the first show is retired.
  EXPECT_TRUE(fx->IsNullOrMiss(timed));
  // The old record still exists as an object, but closing, stopping or colouring through it must
  // leave the instance alone, now that it serves the later show.
  fx->Close(timed);
  fx->Stop(timed);
  timed->SetColor(engine::Color{1, 0, 0, 1});
  EXPECT_TRUE(Shown(later));
}

TEST_F(EffectManagerTest, DestroyedTargetDisposesTheRecordWhosePlaceServesTheNextInstance) {
  engine::GameObject* holder = engine::GameObject::Create("holder");
  auto dust = fx->ShowEffect("打扫灰尘特效", holder->transform(), engine::Vector3{});
  // The dust is the first effect shown here, so its place is index 0.
  size_t place = fx->effectInfos.size() - 1;
  engine::Object::Destroy(holder);
  Run(1);
  EXPECT_EQ(dust->loadState, LoadState::Dispose);
  EXPECT_TRUE(fx->IsNullOrMiss(dust));
  auto star = fx->ShowEffect("小星星", engine::Vector3{});
  EXPECT_EQ(fx->effectInfos[place], star);
  // The place and the InstanceId are handed on, but the record is a new object. Code that keeps an
  // effect must compare records, since equal ids do not mean the same show.
  EXPECT_EQ(star->InstanceId, dust->InstanceId);
  EXPECT_NE(star, dust);
  fx->Close(dust);  // nothing: the old record is gone
  EXPECT_TRUE(Shown(star));
}

TEST_F(EffectManagerTest, UnknownNameLogsAndShowsNothing) {
  EXPECT_EQ(fx->ShowEffect("食物的热气", engine::Vector3{}), nullptr);
  EXPECT_TRUE(Logged("找不到食物的热气"));
  EXPECT_TRUE(fx->effectInfos.empty());
}

TEST_F(EffectManagerTest, RecordSettersReachTheInstance) {
  auto star = fx->ShowEffect("小星星", engine::Vector3{});
  star->SetOrder(7);
  EXPECT_EQ(star->Order(), 7);
  star->SetSprite(nullptr);
  // A null sprite still fills an entry, so the count is 1 and not 0.
  EXPECT_EQ(star->SpriteCount(), 1);
  star->SetSprite(0, nullptr);
  EXPECT_EQ(star->animationModule(), engine::ParticleSystemAnimationMode::Sprites);
  star->SetColor(engine::Color{1, 0, 0, 1});
  EXPECT_EQ(star->Particle()->main().startColor.color().g, 0.0f);
  int stops = 0;
  star->OnStop([&] { ++stops; });
  Run(150);
  EXPECT_EQ(stops, 1);
  // A finished record can still be found by its particle system, whereas the active search skips
  // it.
  EXPECT_EQ(fx->FindEffect(star->Particle()), star);
  EXPECT_EQ(fx->FindActiveEffect(star->Particle()), nullptr);
}

}  // namespace
