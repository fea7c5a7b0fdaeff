/*
 * Drives the effects of universal containers through ComeIn and ComeOut, and checks where the
 * object ends up, which container it belongs to and which sounds were played. A container's
 * effects are built from its lists at Init, so the tests fill in the lists, records and child
 * objects first, then run a frame, and drop objects after that. Many effects move things over
 * time, so positions are read after running the clock for a known span.
 */
#include <cmath>

#include "Scripts/Component/Container/Universal/AntigravityEffect.h"
#include "Scripts/Component/Container/Universal/BasketEffect.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Model/Unit/RoomUnits.h"
#include "engine/render/Renderer.h"
#include "game/containers/ContainersFixture.h"

namespace containers_test {
namespace {

using C = ConditionsType;
using Rindle::Component::Container::Direction;

TEST_F(ContainersTest, HoopDropsTheBallToItsFloorThenTheGround) {
  auto* ground = Floor(-10);
  auto* hoop = Universal("hoop", {0, 0, 0}, {1, 0.5f}, {C::RangeConditions}, {InEffectType::BallIntoBasketEffect});
  auto* ball = Object("ball", {0, 1.87f, 0}, {0.5f, 0.5f}, ComponentType::Default);
  ball->data->name = "篮球";
  Run(1);
  hoop->ComeIn(ball);
  EXPECT_EQ(ball->parent(), hoop);
  EXPECT_EQ(ball->SortingOrder(), 0);
  EXPECT_EQ(sounds->sounds.front(), "6投篮");
  // |1.87 + 4.13| x 0.5 = 3: the fall takes the square root of 3 seconds.
  RunSeconds(std::sqrt(3.0f) - 0.1f);
  // The fall takes about 1.73 s. The two waits end at about 1.63 s and 1.83 s, so they enclose the
  // moment when the hoop gives the ball to the ground.
  EXPECT_EQ(ball->parent(), hoop) << "still falling";
  RunSeconds(0.2f);
  EXPECT_EQ(ball->parent(), ground);
  EXPECT_EQ(ball->container(), ground);
  EXPECT_TRUE(ground->Items().ContainsKey("ball"));
  EXPECT_NEAR(ball->transform()->position().y, -4.13f, 1e-3);
  // The bounce-out fall rebounds: each rebound sounds once, softer each time.
  int bounces = 0;
  for (size_t i = 0; i < sounds->sounds.size(); ++i)
    if (sounds->sounds[i] == "5拖动篮球或足球弹跳") {
      // The volumes run 1, 0.75, 0.5 and so on. They are read at the sound's own index, so both
      // lists must grow together; a sound item played earlier would shift them, as PlaySoundItem
      // here adds to sounds alone.
      EXPECT_FLOAT_EQ(sounds->volumes[i], 1.0f - 0.25f * static_cast<float>(bounces));
      ++bounces;
    }
  EXPECT_GE(bounces, 2);
}

TEST_F(ContainersTest, MoveEffects) {
  struct Case {
    const char* what;
    InEffectType effect;
    Direction dir;
    // With tune, the object's whole width stays in the range: dropped at 1.8 its right edge would
    // be at 2.3, so the centre moves to 2 - 0.5 = 1.5. On a line the place point meets the side,
    // which puts the centre at -1 + 0.5 = -0.5 for the bottom and 1 + 0.5 = 1.5 for the top.
    bool tune;
    engine::Vector3 dropped;
    engine::Vector3 expected;  // local, in the container (at the origin: world too)
  };
  // Range: x -2..2, y -1..1; the object is 1 x 1, its place point 0.5 below its centre.
  const Case cases[] = {
      {"centre, no side: the origin", InEffectType::MoveToCenter, Direction::None, false, {1.5f, 3, 0}, {0, 0, 0}},
      {"centre, bottom side", InEffectType::MoveToCenter, Direction::Bottom, false, {1.5f, 3, 0}, {0, -1, 0}},
      {"centre, right side", InEffectType::MoveToCenter, Direction::Right, false, {1.5f, 3, 0}, {2, 0, 0}},
      {"line, bottom", InEffectType::MoveToLineEffect, Direction::Bottom, false, {1.8f, 3, 0}, {1.8f, -0.5f, 0}},
      {"line, top", InEffectType::MoveToLineEffect, Direction::Top, false, {0, 3, 0}, {0, 1.5f, 0}},
      {"line, bottom, kept inside", InEffectType::MoveToLineEffect, Direction::Bottom, true, {1.8f, 3, 0}, {1.5f, -0.5f, 0}},
      {"line, inside stays", InEffectType::MoveToLineEffect, Direction::Bottom, true, {-1.2f, 3, 0}, {-1.2f, -0.5f, 0}},
  };
  for (const Case& k : cases) {
    // A frame passes between destroying the last round's objects and using the ids u and o again.
    Run(1);
    auto* u = Universal("u", {0, 0, 0}, {4, 2}, {C::RangeConditions}, {k.effect});
    u->direction = k.dir;
    u->tune = k.tune;
    auto* o = Object("o", k.dropped);
    Run(1);
    u->ComeIn(o);
    if (k.effect == InEffectType::MoveToCenter && k.dir == Direction::None) {
      Run(1);
      EXPECT_NEAR(o->transform()->localPosition().x, 0, 1e-4) << k.what << ": at once";
    }
    RunSeconds(4);
    engine::Vector3 p = o->transform()->localPosition();
    EXPECT_NEAR(p.x, k.expected.x, 1e-3) << k.what;
    EXPECT_NEAR(p.y, k.expected.y, 1e-3) << k.what;
    // The line effect keeps the object in the container, whereas the centre effect moves it there
    // without the container holding it at the end.
    EXPECT_EQ(o->container() == u, k.effect == InEffectType::MoveToLineEffect) << k.what;
    engine::Object::Destroy(u->gameObject());
    engine::Object::Destroy(o->gameObject());
    // The list is emptied by hand so that no entry from this round is carried into the next.
    room->containers.clear();
  }
}

// The light beam: a container with the beam's children.
UniversalContainer* MakeBeam(ContainersTest& t, UniversalContainer* u) {
  // The children are placed in the beam's own space and must exist before the frame that builds
  // the effects, because a beam without them gets no effect. The sprite renderer is needed for the
  // light's fade.
  auto add = [&](const char* name, engine::Vector3 at) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(u->transform(), false);
    go->transform()->SetLocalPosition(at);
    return go;
  };
  add("column", {0, 0, 0});
  add("obj", {0, 0.5f, 0});
  add("Feichuan_12", {0, -1, 0});
  add("Shiyanshi1_16", {0, 1, 0})->AddComponent<engine::SpriteRenderer>();
  return u;
}

TEST_F(ContainersTest, BeamHoldsOneFloatingObject) {
  Floor(-10);
  auto* beam = MakeBeam(*this, Universal("beam", {0, 0, 0}, {2, 4}, {C::LastParentConditions, C::RangeConditions}, {InEffectType::AntigravityEffect}));
  auto* first = Object("first", {0.3f, 0, 0});
  auto* second = Object("second", {-0.3f, 0, 0});
  Run(1);
  ASSERT_EQ(beam->m_InEffects.size(), 1u);
  beam->ComeIn(first);
  EXPECT_EQ(first->parent(), beam);
  EXPECT_EQ(sounds->sounds.back(), "4-3拖拽人物到光柱上飘起来");
  // It floats one unit up and down, once a second each way.
  RunSeconds(1.0f);
  // The float runs between 0.5, the height given to obj, and 1.5, so it is at the top after one
  // second and back down after two.
  EXPECT_NEAR(first->transform()->localPosition().y, 1.5f, 0.05f);
  RunSeconds(1.0f);
  EXPECT_NEAR(first->transform()->localPosition().y, 0.5f, 0.05f);

  beam->ComeIn(second);
  EXPECT_EQ(second->parent(), beam);
  EXPECT_NE(first->parent(), beam) << "the first falls out";
  EXPECT_TRUE(beam->IsLastContainer(first));
  // No longer floating: it stays where the drop put it.
  RunSeconds(1.5f);
  // Two readings are compared, so the check does not depend on where the drop ended.
  float y = first->transform()->position().y;
  RunSeconds(0.5f);
  EXPECT_NEAR(first->transform()->position().y, y, 1e-4);
}

TEST_F(ContainersTest, BeamSwitchedOffLetsGoAndIsOffNextTime) {
  auto* ground = Floor(-10);
  auto* beam = MakeBeam(*this, Universal("beam", {0, 0, 0}, {2, 4}, {C::LastParentConditions, C::RangeConditions}, {InEffectType::AntigravityEffect}));
  auto* o = Object("o", {0, 0, 0});
  Run(1);
  beam->ComeIn(o);
  Run(10);
  Rindle::Core::GlobalEventSystem::Invoke(Rindle::Core::BaseEvent("Antigravity"));
  // No frame has run since the event, so the record, the sound, the hidden parts and the object's
  // new parent all change within the Invoke call.
  EXPECT_EQ(beam->jObject["state"], false);
  EXPECT_EQ(sounds->sounds.back(), "4-2关闭光线");
  EXPECT_FALSE(beam->transform()->Find("column")->gameObject()->activeSelf());
  EXPECT_FALSE(beam->transform()->Find("Feichuan_12")->gameObject()->activeSelf());
  EXPECT_EQ(o->parent(), ground) << "dropped again";
  // It lands and stays: the float is over.
  RunSeconds(2);
  float y = o->transform()->position().y;
  RunSeconds(1);
  EXPECT_NEAR(o->transform()->position().y, y, 1e-4);
  auto* light = beam->transform()->Find("Shiyanshi1_16")->gameObject()->GetComponent<engine::SpriteRenderer>();
  EXPECT_NEAR(light->color().a, 0, 1e-3);

  // Dropped into the switched-off beam, an object goes elsewhere.
  auto* other = Object("other", {0, 0, 0});
  beam->ComeIn(other);
  EXPECT_EQ(other->parent(), ground);

  // A beam built from a record that says off starts off.
  beam->SaveData();
  auto* again = Universal("again", {5, 0, 0}, {2, 4}, {C::RangeConditions}, {InEffectType::AntigravityEffect});
  // The record must say off before the first frame builds the effect. At x 5 this beam spans 4 to
  // 6, clear of the first one at -1 to 1.
  again->jObject["state"] = false;
  MakeBeam(*this, again);
  Run(1);
  auto beamEffect = std::dynamic_pointer_cast<Rindle::Component::Container::Universal::AntigravityEffect>(again->m_InEffects.at(0));
  ASSERT_TRUE(beamEffect);
  EXPECT_FALSE(beamEffect->state);
  EXPECT_FALSE(again->transform()->Find("column")->gameObject()->activeSelf());
}

TEST_F(ContainersTest, BeamWithoutItsPartsIsNotGivenTheEffect) {
  auto* u = Universal("u", {0, 0, 0}, {2, 4}, {C::RangeConditions}, {InEffectType::AntigravityEffect});
  Run(1);
  // The record asks for the effect, but with no beam children present it is left out of the list.
  EXPECT_TRUE(u->m_InEffects.empty());
}

TEST_F(ContainersTest, BasketRestsOnTheRimOrDropsToItsPoint) {
  // Range: x -1..1, y -0.5..0.5; the basket point lies 0.3 above the rim.
  auto* basket = Universal("basket", {0, 0, 0}, {2, 1}, {C::RangeConditions}, {InEffectType::BasketEffect});
  auto* point = engine::GameObject::Create("basketpoint");
  point->transform()->SetParent(basket->transform(), false);
  point->transform()->SetLocalPosition({0, 0.8f, 0});
  // The tall object's centre ends at the rim plus half its height, 0.5 + 0.5 = 1, and its x of 0.9
  // is pulled in to 1 - 0.5 = 0.5. The small one goes to the basket point at 0.8.
  auto* tall = Object("tall", {0.9f, 2, 0}, {1, 1});   // half its height: 0.5 > 0.3
  auto* small = Object("small", {0, 2, 0}, {0.4f, 0.4f});  // half its height: 0.2 < 0.3
  Run(1);
  basket->ComeIn(tall);
  basket->ComeIn(small);
  RunSeconds(0.5f);
  EXPECT_NEAR(tall->transform()->position().y, 1.0f, 1e-3) << "its place point on the rim";
  EXPECT_NEAR(tall->transform()->position().x, 0.5f, 1e-3) << "kept inside";
  EXPECT_NEAR(small->transform()->position().y, 0.8f, 1e-3) << "at the basket point";
}

TEST_F(ContainersTest, DrumKitPlaysWhileSomethingIsOnIt) {
  // The music room's model brings the music room's unit, where the drum sound is kept.
  auto music = std::make_unique<Rindle::Model::SceneModel>("MusicRoom");
  sounds->room = music.get();
  auto* unit = dynamic_cast<Rindle::Unit::MusicRoom*>(music->Unit());
  ASSERT_TRUE(unit);
  auto* kit = Universal("kit", {0, 0, 0}, {2, 2}, {C::RangeConditions}, {InEffectType::DrumKitGroud},
                        {OutEffectType::DrumKitGroudOut});
  auto* a = Object("a", {0, 0, 0});
  auto* b = Object("b", {0.5f, 0, 0});
  Run(1);
  kit->ComeIn(a);
  ASSERT_TRUE(unit->drumKitSound);
  // The unit's pointer is replaced by the next drop, so the address is noted now. The services'
  // kept list holds the item alive, so the address cannot be reused by the second sound.
  auto* firstSound = unit->drumKitSound.get();
  EXPECT_TRUE(kit->Items().ContainsKey("a"));
  EXPECT_NE(std::find(services->effects.begin(), services->effects.end(), "其他的乐器的特效@" +
                          std::to_string(Rindle::Component::ObjectServices::TemplateOrder)),
            services->effects.end());
  kit->ComeIn(b);
  EXPECT_EQ(sounds->stopped, (std::vector<Rindle::Manager::SoundItem*>{firstSound})) << "one drum sound at a time";
  auto* secondSound = unit->drumKitSound.get();
  int out = 0;
  kit->onComeOut.AddListener([&](BaseComponent*) { ++out; });
  // Taking b out stops the current sound and clears the unit's pointer, although a has not been
  // taken out.
  kit->ComeOut("b");
  EXPECT_EQ(out, 1);
  EXPECT_EQ(sounds->stopped.back(), secondSound);
  EXPECT_EQ(unit->drumKitSound, nullptr);
  // The music room is destroyed at the end of this test body, before the fixture's tear-down, so
  // the services must stop pointing to it.
  sounds->room = room.get();
}

}  // namespace
}  // namespace containers_test
