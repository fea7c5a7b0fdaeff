/*
 * Exercises two machines on the shared ContainersTest fixture: one trades a coin for a snack among
 * its children, the other pours a drink into a cup. Both work over time, so the tests call ComeIn
 * and then step the clock, checking before and after each change. The tap is driven in two ways: a
 * cup placed in it fills while a stream grows, and a carried cup fills through a global event when
 * the tap is on and the catch point is near. The last test passes the tap's settings through its
 * stored record.
 */
#include "Scripts/Component/Container/DrinksMachineComponent.h"
#include "Scripts/Component/Container/VendingMachineComponent.h"
#include "Scripts/Component/CupComponent.h"
#include "Scripts/Component/FoodComponent.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "engine/core/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "game/containers/ContainersFixture.h"

namespace containers_test {
namespace {

using Rindle::Component::CupComponent;
using Rindle::Component::CupType;
using Rindle::Component::FoodComponent;
using Rindle::Component::Container::DrinksMachineComponent;
using Rindle::Component::Container::VendingMachineComponent;

engine::GameObject* Child(BaseComponent* of, const char* name, engine::Vector3 at) {
  auto* go = engine::GameObject::Create(name);
  go->transform()->SetParent(of->transform(), false);
  // Set after parenting, so the position is relative to the machine.
  go->transform()->SetLocalPosition(at);
  return go;
}

// The machine: x -1..1, y -1.5..1.5; its tray 1.2 below its centre.
class MachinesTest : public ContainersTest {
 protected:
  VendingMachineComponent* Machine(int snacks) {
    auto* m = Box<VendingMachineComponent>("machine", {0, 0, 0}, {2, 3});
    Child(m, "point", {0, -1.2f, 0});
    for (int i = 0; i < snacks; ++i) {
      auto* s = Object<FoodComponent>("snack" + std::to_string(i), {0.5f * static_cast<float>(i), 1, 0}, {0.3f, 0.3f},
                                      ComponentType::Food);
      // Snacks join through the same call a drag uses and become the machine's live children, its
      // stock. They lie at y 1, well away from the tray.
      Rindle::Component::DragDrop::SetParent(*s, m);
    }
    return m;
  }
};

TEST_F(MachinesTest, ACoinBuysOneSnack) {
  Floor(-10);
  auto* machine = Machine(2);
  auto* coin = Object("coin", {0, 0, 0}, {0.3f, 0.3f}, ComponentType::Default);
  coin->data->name = "贩卖机硬币";
  // Gives the coin a home at x 5, away from where it is dropped, so its return can be told from
  // never having moved.
  coin->data->firstParentId = "Ground";
  coin->data->firstlocalPositionX = 5;
  auto* button = Object("button", {0, 0, 0}, {0.3f, 0.3f}, ComponentType::Default);
  Run(1);
  // The button has the coin's place, size and kind, so its data must be what makes the difference.
  EXPECT_FALSE(machine->CanComeIn(button)) << "only the coin";
  ASSERT_TRUE(machine->CanComeIn(coin));
  machine->ComeIn(coin);
  EXPECT_FALSE(coin->gameObject()->activeSelf()) << "thrown away";
  EXPECT_FALSE(machine->Items().ContainsKey("coin"));
  RunSeconds(0.1f);
  auto inTray = [&] {
    int n = 0;
    // A snack counts as delivered when its local position equals that of the "point" child.
    for (BaseComponent* c : machine->LiveChildren())
      n += c->transform()->localPosition() == engine::Vector3{0, -1.2f, 0} ? 1 : 0;
    return n;
  };
  EXPECT_EQ(inTray(), 0) << "a fifth of a second later";
  // Brings the total to 0.25 s: the snack must drop after 0.1 s and by this moment, and just one
  // of the two.
  RunSeconds(0.15f);
  EXPECT_EQ(inTray(), 1);
  // The coin is away for about 3 s; 3.25 s have passed by the next check.
  RunSeconds(3);
  EXPECT_TRUE(coin->gameObject()->activeSelf()) << "back at its place";
  EXPECT_NEAR(coin->transform()->localPosition().x, 5, 1e-4);
}

TEST_F(MachinesTest, AnEmptyMachineRefusesTheCoin) {
  auto* machine = Machine(0);
  auto* coin = Object("coin", {0, 0, 0}, {0.3f, 0.3f}, ComponentType::Default);
  coin->data->name = "贩卖机硬币";
  Run(1);
  // The name and place are right, so the empty stock is what turns the coin away.
  EXPECT_FALSE(machine->CanComeIn(coin));
  EXPECT_TRUE(Logged("the coin is refused"));
}

TEST_F(MachinesTest, AnEatenSnackStaysInTheMachine) {
  auto* machine = Machine(1);
  Run(1);
  machine->OnShow();
  auto* snack = dynamic_cast<FoodComponent*>(machine->LiveChildren().front());
  ASSERT_TRUE(snack);
  // Checked first, so that the false below is known to come from the eaten event.
  EXPECT_TRUE(snack->data->canDrag);
  snack->onEaten.Invoke(nullptr);
  EXPECT_FALSE(snack->data->canDrag);
}

// The tap: catch point 1 below its centre; range x -1..1, y -1.5..1.5.
class DrinksTest : public ContainersTest {
 protected:
  DrinksMachineComponent* Tap(std::vector<std::string> drinks) {
    auto* m = Box<DrinksMachineComponent>("tap", {0, 0, 0}, {2, 3});
    Child(m, "drink", {0, 0.5f, 0})->AddComponent<engine::SpriteRenderer>();
    Child(m, "CatchPoint", {0, -1, 0});
    // The list is read by cup kind: a Glass takes entry 0, a CoffeeCup entry 1.
    m->data->spritesAbPath = std::move(drinks);
    m->waterColor = {0.2f, 0.4f, 0.9f, 1};
    m->soundName = "dcsn";
    return m;
  }
  CupComponent* Cup(const std::string& id, engine::Vector3 at, CupType type = CupType::Glass) {
    auto* c = Object<CupComponent>(id, at, {0.4f, 0.5f}, ComponentType::Cup);
    c->cupType = type;
    return c;
  }
  static void Carry(CupComponent* cup) {
    Rindle::Core::GlobalEventSystem::Invoke(
        Rindle::Core::BaseEvent("杯子去接水", static_cast<BaseComponent*>(cup)));
  }
};

TEST_F(DrinksTest, ACupUnderTheSpoutIsFilledWithItsKindsDrink) {
  const std::string picture = "Atlas/Laboratory/drink/CoffeeCup";
  auto* tap = Tap({"", picture});
  auto* glass = Cup("glass", {0, -1, 0}, CupType::Glass);
  // At x 0.2 the mug is within range too, so its refusal below is due to the glass already there.
  auto* mug = Cup("mug", {0.2f, -1, 0}, CupType::CoffeeCup);
  Run(3);  // the drink pictures arrive
  ASSERT_TRUE(tap->CanComeIn(glass));
  tap->ComeIn(glass);
  EXPECT_EQ(glass->parent(), tap);
  EXPECT_FALSE(tap->CanComeIn(mug)) << "one cup at a time";
  auto* stream = tap->Renderer();
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->transform()->localScale().y, 0);
  // Pouring ends between 0.3 s and 0.6 s: halfway the stream has height and the cup is not yet
  // full.
  RunSeconds(0.3f);
  EXPECT_GT(stream->transform()->localScale().y, 0) << "the stream grows";
  EXPECT_FALSE(glass->isFull);
  RunSeconds(0.3f);
  // The first path is empty: the glass gets the machine's colour over its plain drink.
  EXPECT_TRUE(glass->isFull);
  EXPECT_EQ(glass->waterColor, (engine::Color{0.2f, 0.4f, 0.9f, 1}));
  EXPECT_EQ(glass->drink_abPath, glass->default_abpath());
  EXPECT_EQ(stream->transform()->localScale().y, 0) << "collapsed again";

  // Leaving by id frees the place; until then the mug would be refused.
  tap->ComeOut("glass");
  ASSERT_TRUE(tap->CanComeIn(mug));
  tap->ComeIn(mug);
  RunSeconds(0.6f);
  EXPECT_EQ(mug->drink_abPath, picture) << "its kind's picture";
  ASSERT_TRUE(mug->fill);

  // A full cup is placed and entered, and nothing pours.
  tap->ComeOut("mug");
  auto* full = Cup("full", {0, -1, 0});
  Run(1);
  // Red differs from the machine's own colour, so a second pouring would show in the check below.
  full->PourFull(nullptr, "", {1, 0, 0, 1});
  tap->ComeIn(full);
  RunSeconds(0.6f);
  EXPECT_TRUE(tap->Items().ContainsKey("full"));
  EXPECT_EQ(full->waterColor, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(stream->transform()->localScale().y, 0);
}

TEST_F(DrinksTest, ACarriedCupFillsNearTheCatchPointWhileTheTapIsOn) {
  auto* tap = Tap({});
  // Kind -2 matches no entry of the list, and x 0.45 puts the cup 0.45 from the catch point.
  auto* cup = Cup("cup", {0.45f, -1, 0}, static_cast<CupType>(-2));
  Run(1);
  Carry(cup);
  EXPECT_FALSE(cup->isFull) << "the tap is off";
  tap->switchState = true;
  // Exactly 0.5 away, which is already out of reach: the limit itself does not count.
  cup->transform()->SetPosition({0.5f, -1, 0});
  Carry(cup);
  EXPECT_FALSE(cup->isFull) << "half a unit away";
  // The place of the first try again; the switch is now the one difference.
  cup->transform()->SetPosition({0.45f, -1, 0});
  Carry(cup);
  EXPECT_TRUE(cup->isFull) << "a cup kind the machine has no drink for takes the colour";
  EXPECT_EQ(sounds->sounds.back(), "dcsn");
}

TEST_F(DrinksTest, TheTapIsStored) {
  auto* tap = Tap({});
  tap->sprite_abPath = "Atlas/Laboratory/Tap_stream";
  tap->switchState = true;
  tap->SaveData();
  auto record = tap->jObject;
  EXPECT_EQ(record["switchState"], true);
  // The key and the value are alike by the test's choice: soundName is stored under "dcsn" and was
  // set to that same text.
  EXPECT_EQ(record["dcsn"], "dcsn");
  auto* back = Box<DrinksMachineComponent>("back", {5, 0, 0}, {2, 3});
  back->jObject = record;
  back->GetData();
  EXPECT_TRUE(back->switchState);
  EXPECT_EQ(back->sprite_abPath, tap->sprite_abPath);
  // This machine was never given a colour here, so the match has to come from the record.
  EXPECT_EQ(back->waterColor, tap->waterColor);
  record.erase("ucr");
  record.erase("dcsn");
  back->jObject = record;
  back->GetData();
  // Red was 0.2 after the first reading: a missing key resets the field instead of keeping the old
  // value.
  EXPECT_EQ(back->waterColor.r, 0);
  EXPECT_EQ(back->soundName, "");
}

}  // namespace
}  // namespace containers_test
