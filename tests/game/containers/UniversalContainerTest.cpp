/*
 * Tests the container whose behaviour is put together from lists of enum values: conditions decide
 * what may come in, and in-effects and out-effects act on what does. Each value is turned into a
 * part by a registry, and the built parts are read from m_Conditions, m_InEffects and m_OutEffects
 * after a Run(1). The tests cover the edges of the conditions, values that build nothing, what
 * ComeIn does and leaves undone, the end of the parts with their container, and saving and reading
 * the lists as a JSON record.
 */
#include "Scripts/Component/Container/Universal/DecideComponentType.h"
#include "Scripts/Component/Container/Universal/UniversalContainerHelper.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "game/containers/ContainersFixture.h"

namespace containers_test {
namespace {

using Rindle::Core::UniversalContainerHelper;
using C = ConditionsType;

// Range of every container below: x -1..1, y -0.5..0.5 (a 2 x 1 box at the origin); the object
// is a 1 x 1 box, so at y 0 its bottom is level with the range's bottom.
TEST_F(ContainersTest, ConditionsAtTheirEdges) {
  struct Case {
    const char* what;
    std::vector<ConditionsType> conditions;
    engine::Vector3 at;
    engine::Vector2 size;
    bool accepted;
  };
  // An object at y has its bottom at y - 0.5. Touching counts as overlap: at x 1.5 the left side
  // is 1.5 - 0.5 = 1, level with the range's edge, while 1.51 leaves a gap of 0.01. On bottom, the
  // height above the range's bottom equals y and must stay under dis, so 0.3 passes and exactly
  // 0.5 fails. On top, y 1 gives a bottom of 0.5, level with the top. Contains allows 0.5 + 0.5 =
  // 1 but not 0.6 + 0.5 = 1.1. With two conditions in a row, one failing is enough to refuse.
  const Case cases[] = {
      {"range: overlapping", {C::RangeConditions}, {0, 0, 0}, {1, 1}, true},
      {"range: touching the right edge", {C::RangeConditions}, {1.5f, 0, 0}, {1, 1}, true},
      {"range: just past it", {C::RangeConditions}, {1.51f, 0, 0}, {1, 1}, false},
      {"range: above the top", {C::RangeConditions}, {0, 1.1f, 0}, {1, 1}, false},
      {"range x only: above the top", {C::RangeXConditions}, {0, 5, 0}, {1, 1}, true},
      {"range y only: far right", {C::RangeYConditions}, {9, 0, 0}, {1, 1}, true},
      {"on bottom dis 0.5: 0.3 above", {C::RangeConditions, C::OnBottomConditions}, {0, 0.3f, 0}, {1, 1}, true},
      {"on bottom dis 0.5: 0.6 above", {C::RangeConditions, C::OnBottomConditions}, {0, 0.6f, 0}, {1, 1}, false},
      {"on bottom dis 0.5: 0.5 above", {C::OnBottomConditions}, {0, 0.5f, 0}, {1, 1}, false},
      {"on bottom: below the bottom", {C::RangeConditions, C::OnBottomConditions}, {0, -0.1f, 0}, {1, 1}, false},
      {"on top: far above the top", {C::OnTopConditions}, {0, 40, 0}, {1, 1}, true},
      {"on top: bottom level with the top", {C::OnTopConditions}, {0, 1, 0}, {1, 1}, true},
      {"on top: bottom below the top", {C::OnTopConditions}, {0, 0.9f, 0}, {1, 1}, false},
      {"width: as wide", {C::SizeWidthConditions}, {0, 0, 0}, {2, 1}, true},
      {"width: wider", {C::SizeWidthConditions}, {0, 0, 0}, {2.1f, 1}, false},
      {"height: taller", {C::SizeHightConditions}, {0, 0, 0}, {1, 1.1f}, false},
      {"size: fits", {C::SizeConditions}, {0, 0, 0}, {2, 1}, true},
      {"size: too tall", {C::SizeConditions}, {0, 0, 0}, {1, 1.5f}, false},
      {"contains: inside", {C::ContainsConditions}, {0.5f, 0, 0}, {1, 1}, true},
      {"contains: over the right edge", {C::ContainsConditions}, {0.6f, 0, 0}, {1, 1}, false},
      {"contains x: inside in x, above in y", {C::ContainsXConditions}, {0, 3, 0}, {1, 1}, true},
      {"contains y: too tall", {C::ContainsYConditions}, {0, 0, 0}, {1, 1.2f}, false},
      {"ray: place point inside", {C::RayConditions}, {0, 0.4f, 0}, {1, 1}, true},
      {"ray: overlapping, place point below", {C::RayConditions, C::RangeConditions}, {0, -0.6f, 0}, {1, 1}, false},
  };
  for (const Case& k : cases) {
    Run(1);
    auto* u = Universal("u", {0, 0, 0}, {2, 1}, k.conditions);
    // Set before the Run(1) below, and for every row, though only the on-bottom rows depend on it.
    u->dis = 0.5f;
    auto* o = Object("o", k.at, k.size);
    Run(1);
    EXPECT_EQ(u->CanComeIn(o), k.accepted) << k.what;
    engine::Object::Destroy(u->gameObject());
    engine::Object::Destroy(o->gameObject());
    // The next row builds a container with the same id, so the list is emptied of the one just
    // destroyed.
    room->containers.clear();
  }
}

TEST_F(ContainersTest, KindsAndLastContainer) {
  auto* u = Universal("u", {0, 0, 0}, {2, 1}, {C::None, C::DecideComponentType, C::LastParentConditions});
  u->allowTypes = {ComponentType::Food};
  auto* food = Object("food", {0, 0, 0}, {1, 1}, ComponentType::Food);
  auto* cup = Object("cup", {0, 0, 0}, {1, 1}, ComponentType::Cup);
  Run(1);
  EXPECT_EQ(u->m_Conditions.size(), 2u) << "None names no class";
  EXPECT_TRUE(u->CanComeIn(food));
  EXPECT_FALSE(u->CanComeIn(cup));
  // The condition reads the container's own list.
  u->allowTypes.push_back(ComponentType::Cup);
  EXPECT_TRUE(u->CanComeIn(cup));
  // Food is still an allowed kind, so the refusal comes from LastParentConditions alone.
  food->lastContainers.emplace_back(u);
  EXPECT_FALSE(u->CanComeIn(food)) << "just left it";
}

TEST_F(ContainersTest, RegistrySkipsValuesThatNameNoClass) {
  // Two kinds of value build no part: numbers outside the enum, such as 99 and 42, and named
  // values without a class behind them. Of the six in-effects only one is built. MoveToCenter is
  // seen at work in a later test, so the other five are skipped without stopping the list.
  auto* u = Universal("u", {0, 0, 0}, {2, 1}, {C::RangeConditions, static_cast<C>(99)},
                      {InEffectType::None, InEffectType::ScaleEffect, InEffectType::RotationEffect,
                       InEffectType::MoveToPoint, InEffectType::MoveToCenter, static_cast<InEffectType>(42)},
                      {OutEffectType::None, OutEffectType::DrumKitGroudOut});
  Run(1);
  EXPECT_EQ(u->m_Conditions.size(), 1u);
  EXPECT_EQ(u->m_InEffects.size(), 1u);
  EXPECT_EQ(u->m_OutEffects.size(), 1u);
  // Only the form with the container alone builds.
  EXPECT_EQ(UniversalContainerHelper::AddCondition(C::RangeConditions), nullptr);
  // The argument list has to match exactly: no arguments or one too many gives null, and the
  // container alone gives a part.
  EXPECT_EQ(UniversalContainerHelper::AddCondition(C::RangeConditions, std::vector<std::any>{u, 1}), nullptr);
  auto part = UniversalContainerHelper::AddCondition(C::RangeConditions, std::vector<std::any>{u});
  EXPECT_NE(part, nullptr);
}

TEST_F(ContainersTest, WithoutConditionsEverythingIsAcceptedWithAnError) {
  auto* u = Universal("u", {0, 0, 0}, {2, 1}, {});
  // Far outside the 2 x 1 box, so a hidden range test would refuse it.
  auto* far = Object("far", {50, 50, 0});
  Run(1);
  EXPECT_TRUE(u->CanComeIn(far));
  EXPECT_TRUE(u->CanComeIn(far));
  int errors = 0;
  // Both calls must add their own line, so the message must not be held back after the first time.
  for (auto& l : logs)
    if (l.find(UniversalContainer::NoConditionError) != std::string::npos) ++errors;
  EXPECT_EQ(errors, 2) << "logged on every test";
}

TEST_F(ContainersTest, ComingInRunsEffectsButNoBookkeeping) {
  auto* u = Universal("u", {0, 0, 0}, {2, 1}, {C::RangeConditions}, {InEffectType::MoveToCenter});
  auto* o = Object("o", {0.5f, 0, 0});
  Run(1);
  int in = 0, out = 0;
  u->onComeIn.AddListener([&](BaseComponent*) { ++in; });
  u->onComeOut.AddListener([&](BaseComponent*) { ++out; });
  // ComeIn raises onComeIn and runs the effects, but it leaves Items, the object's container and
  // its lastContainers as they were. Code that needs those links cannot count on this container to
  // set them.
  u->ComeIn(o);
  EXPECT_EQ(in, 1);
  EXPECT_EQ(o->parent(), u) << "the effect parented it";
  EXPECT_FALSE(u->Items().ContainsKey("o"));
  EXPECT_EQ(o->container(), nullptr);
  EXPECT_TRUE(o->lastContainers.empty());
  // Picked up while its record names the container: nothing to let go.
  o->SetContainer(u);
  // Cleared so that the message looked for next can only come from ComeOut. The object was never
  // put in Items, so ComeOut finds no "o", logs and returns without raising onComeOut.
  logs.clear();
  u->ComeOut("o");
  EXPECT_TRUE(Logged("False!!!!"));
  EXPECT_EQ(out, 0);
}

TEST_F(ContainersTest, PartsEndWithTheContainer) {
  auto* u = Universal("u", {0, 0, 0}, {2, 1}, {C::AntigravityConditions, C::DecideComponentType});
  u->allowTypes = {ComponentType::Food};
  auto* o = Object("o", {0, 0, 0});
  Run(1);
  ASSERT_EQ(u->m_Conditions.size(), 2u);
  // Parts stand in the order of the condition list, so DecideComponentType is at index 1. The
  // shared pointer keeps the part alive after the container is destroyed, which lets its fields be
  // read at the end.
  auto decide = std::dynamic_pointer_cast<Rindle::Component::Container::Universal::DecideComponentType>(u->m_Conditions[1]);
  ASSERT_TRUE(decide);
  EXPECT_TRUE(u->CanComeIn(o));
  // The beam's state event switches its condition.
  Rindle::Core::GlobalEventSystem::Invoke(Rindle::Core::BaseEvent("繁重里更换状态事件", false));
  EXPECT_FALSE(u->CanComeIn(o));
  Rindle::Core::GlobalEventSystem::Invoke(Rindle::Core::BaseEvent("繁重里更换状态事件", true));
  EXPECT_TRUE(u->CanComeIn(o));

  engine::Object::Destroy(u->gameObject());
  // Disposal is checked after this frame. The event system is reached through static calls, so a
  // handler left bound would outlast the container it belongs to.
  Run(1);
  EXPECT_EQ(decide->allTypes, nullptr) << "disposed with the container";
  EXPECT_FALSE(Rindle::Core::GlobalEventSystem::HasEvent("繁重里更换状态事件")) << "the state handler is unbound";
}

TEST_F(ContainersTest, RecordRoundTrip) {
  auto* u = Universal("u", {0, 0, 0}, {2, 1}, {C::RangeConditions, C::OnBottomConditions},
                      {InEffectType::MoveToLineEffect}, {OutEffectType::DrumKitGroudOut});
  u->allowTypes = {ComponentType::Food, ComponentType::Cup};
  u->direction = Rindle::Component::Container::Direction::Top;
  u->tune = true;
  u->dis = 2.5f;
  u->SaveData();
  // A copy, so the keys erased further down leave the first container's own record alone.
  Rindle::Model::JObject record = u->jObject;
  // Lists are stored as the enums' numbers in their given order, here 5 for RangeConditions and 12
  // for OnBottomConditions. Renumbering an enum would change the meaning of records already saved.
  // Braces around a single number, as in the next checks, make an array of one.
  EXPECT_EQ(record["conditions"], (Rindle::Model::JObject{5, 12}));
  EXPECT_EQ(record["inEffects"], (Rindle::Model::JObject{3}));
  EXPECT_EQ(record["outEffects"], (Rindle::Model::JObject{1}));
  EXPECT_EQ(record["allowTypes"], (Rindle::Model::JObject{2, 38}));
  EXPECT_EQ(record["dir"], 2);
  EXPECT_EQ(record["tune"], true);

  // Built with empty lists, so whatever the checks find afterwards was read from the record.
  auto* fresh = Universal("fresh", {0, 0, 0}, {2, 1}, {});
  fresh->jObject = record;
  fresh->GetData();
  EXPECT_EQ(fresh->conditions, u->conditions);
  EXPECT_EQ(fresh->inEffects, u->inEffects);
  EXPECT_EQ(fresh->outEffects, u->outEffects);
  EXPECT_EQ(fresh->allowTypes, u->allowTypes);
  EXPECT_EQ(fresh->direction, u->direction);
  EXPECT_FLOAT_EQ(fresh->dis, 2.5f);
  EXPECT_TRUE(fresh->NeedDirction());
  EXPECT_TRUE(fresh->NeedDistance());

  // Without "dis" the container keeps its own value; without "dir" and "tune" they read off.
  record.erase("dis");
  record.erase("dir");
  record.erase("tune");
  auto* bare = Universal("bare", {0, 0, 0}, {2, 1}, {});
  // Neither the saved 2.5 nor a value GetData would set, so finding 7 afterwards shows that the
  // missing key left the field alone.
  bare->dis = 7;
  bare->jObject = record;
  bare->GetData();
  EXPECT_FLOAT_EQ(bare->dis, 7);
  EXPECT_EQ(bare->direction, Rindle::Component::Container::Direction::None);
  EXPECT_FALSE(bare->tune);
}

}  // namespace
}  // namespace containers_test
