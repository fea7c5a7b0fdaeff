/*
 * Follows food and drink to a character's mouth, and a cup's drink through pouring, drinking and
 * saving. Letting go with TouchUp makes the item look among the eaters: food near enough is eaten
 * and disposed of, while a full cup is emptied and kept. PourFull and DrinkFinish change the cup's
 * state, SaveData and GetData carry it through the record, and TouchMove announces the cup by a
 * global event. Sounds and disposals are read from the fixture's recording services.
 */
#include <any>

#include "Scripts/Component/CupComponent.h"
#include "Scripts/Component/FoodComponent.h"
#include "Scripts/Core/Const/EventConst.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "game/items/ItemsFixture.h"

namespace items_test {
namespace {

using Rindle::Component::CommonFood;
using Rindle::Component::CupComponent;
using Rindle::Component::CupType;
using Rindle::Component::IEat;
using Rindle::Model::FoodType;

class FoodCupTest : public ItemsFixture {
 protected:
  void SetUp() override {
    ItemsFixture::SetUp();
    kid = Ready(MakeCharacter());
    // Food and cups search this list for a mouth; without the kid in it nothing could be eaten or
    // drunk.
    items->eaters = {kid};
  }
  // A cup with its drink layer, past its first frame.
  CupComponent* Cup(const std::string& id, engine::Vector3 pos) {
    auto* cup = MakeObject<CupComponent>(id, ComponentType::Cup, pos);
    // The layer is added before the frame is run, so the cup can find it during its set-up;
    // drinkSr is read by a later test.
    Child(cup->gameObject(), "drink")->AddComponent<engine::SpriteRenderer>();
    cup->data->canDrag = true;
    Run(1);
    return cup;
  }
  static std::shared_ptr<engine::Sprite> Picture(const char* name) {
    return engine::Sprite::CreatePlaceholder(name, {10, 10});
  }
  CharacterComponent* kid = nullptr;
};

TEST_F(FoodCupTest, FoodIsOfferedOnlyCloseToAMouthAndRaisesOnEatenOnce) {
  // The kid's mouth is its head, at (0, 2).
  struct Case { const char* what; engine::Vector3 pos; FoodType type; bool eaten; };
  // Reach is strict at 0.5, and the type matters as well: feed is refused even at distance 0.
  const Case cases[] = {
      {"0.49 from the mouth", {0.49f, 2, 0}, FoodType::food, true},
      {"0.5 from the mouth", {0.5f, 2, 0}, FoodType::food, false},
      {"feed at the mouth", {0, 2, 0}, FoodType::feed, false},
  };
  for (const auto& k : cases) {
    // Disposals pile up in the shared services, so each round starts from none and expects its own
    // count.
    services->disposed.clear();
    auto* food = MakeObject<CommonFood>(std::string("food_") + k.what, ComponentType::Food, k.pos);
    food->data->canDrag = true;
    food->data->foodType = k.type;
    std::vector<IEat*> eaten;
    food->onEaten.AddListener(Rindle::NuboAction<IEat*>([&](IEat* e) { eaten.push_back(e); }));
    food->TouchUp();
    // The size check covers both halves of the rule: one call when eaten, and none when the food
    // is merely dropped.
    EXPECT_EQ(eaten.size(), k.eaten ? 1u : 0u) << k.what;
    if (k.eaten) EXPECT_EQ(eaten.front(), static_cast<IEat*>(kid)) << k.what;
    EXPECT_EQ(services->disposed.size(), k.eaten ? 1u : 0u) << k.what;
    // Not eaten: dropped as any object (the release restores the order it had before).
    EXPECT_EQ(food->data->use, !k.eaten) << k.what;
  }
}

TEST_F(FoodCupTest, AFullCupIsDrunkFromWithinReachOfTheMouth) {
  struct Case { const char* what; engine::Vector3 pos; bool full; bool drunk; };
  // A cup reaches a little further than food: 0.59 is still drunk, 0.6 is not. An empty cup at the
  // mouth does nothing.
  const Case cases[] = {
      {"full, 0.59 away", {0.59f, 2, 0}, true, true},
      {"full, 0.6 away", {0.6f, 2, 0}, true, false},
      {"empty, at the mouth", {0, 2, 0}, false, false},
  };
  for (const auto& k : cases) {
    services->sounds.clear();
    CupComponent* cup = Cup(std::string("cup_") + k.what, k.pos);
    if (k.full) cup->PourFull(Picture("juice"), "Atlas/Juice", engine::Color::white());
    cup->TouchUp();
    // Only a full cup left undrunk is still full. The empty cup expects false as well, since it
    // was never filled.
    EXPECT_EQ(cup->isFull, k.full && !k.drunk) << k.what;
    // The size is tested first, so the list is not indexed when no sound was played.
    EXPECT_EQ(services->sounds.size() == 1 && services->sounds[0] == "drink", k.drunk) << k.what;
  }
}

TEST_F(FoodCupTest, PicturedAndColouredDrinks) {
  // Kept well away from the mouth at (0, 2); this test calls the cup's methods directly.
  CupComponent* cup = Cup("cup", {5, 5, 0});
  engine::SpriteRenderer* drink = cup->drinkSr.get();
  ASSERT_NE(drink, nullptr);
  auto juice = Picture("juice");
  // Red is passed along with the picture to show that it is ignored: the layer must end up white.
  cup->PourFull(juice, "Atlas/Juice", {1, 0, 0, 1});
  EXPECT_TRUE(cup->isFull);
  EXPECT_EQ(drink->sprite(), juice);
  EXPECT_EQ(drink->color(), engine::Color::white()) << "a pictured drink is not tinted";
  EXPECT_EQ(cup->drink_abPath, "Atlas/Juice");

  cup->PourFull(nullptr, "", {0, 1, 0, 1});
  EXPECT_EQ(drink->sprite(), juice) << "a full cup takes nothing more";

  // Finishing clears the picture and its path as well as the flag, which lets the next pour be
  // taken.
  cup->DrinkFinish();
  EXPECT_FALSE(cup->isFull);
  EXPECT_EQ(drink->sprite(), nullptr);
  EXPECT_EQ(cup->drink_abPath, "");

  cup->defaultSpr = Picture("plain");
  const engine::Color tea{0.6f, 0.4f, 0.2f, 1};
  cup->PourFull(nullptr, "", tea);
  EXPECT_EQ(drink->sprite(), cup->defaultSpr) << "a coloured drink shows the plain picture";
  EXPECT_EQ(drink->color(), tea);
  // A drink without a picture stores a path that depends on the cup type: Glass here, OfficeCup in
  // the record test below.
  EXPECT_EQ(cup->drink_abPath, "Atlas/Common/Glass");
}

TEST_F(FoodCupTest, RecordKeepsTheDrinkAndChecksTheCupType) {
  CupComponent* cup = Cup("cup", {5, 5, 0});
  cup->cupType = CupType::OfficeCup;
  // These fractions are exact in binary, so the colour can be compared with == after its trip
  // through the record.
  cup->PourFull(nullptr, "", {0.25f, 0.5f, 0.75f, 0.5f});
  cup->SaveData();
  EXPECT_EQ(cup->jObject["drink_abPath"], "Atlas/Common/OfficeCup");

  struct Case { const char* what; int type; bool dropAlpha; CupType expected; float alpha; };
  // A cup type out of range goes to the nearest end: -3 becomes Glass and 9 becomes Glass2. A
  // missing "wa" reads as an alpha of 1, so an old drink stays visible.
  const Case cases[] = {
      {"as written", 2, false, CupType::OfficeCup, 0.5f},
      {"an old record without alpha", 2, true, CupType::OfficeCup, 1.0f},
      {"a negative cup type", -3, false, CupType::Glass, 0.5f},
      {"a cup type past the last", 9, false, CupType::Glass2, 0.5f},
  };
  for (const auto& k : cases) {
    auto* copy = MakeObject<CupComponent>(std::string("copy_") + k.what, ComponentType::Cup, {0, 0, 0});
    // Each round edits its own copy: the second erases "wa", yet the third still reads 0.5.
    copy->jObject = cup->jObject;
    copy->jObject["cupType"] = k.type;
    if (k.dropAlpha) copy->jObject.erase("wa");
    copy->GetData();
    EXPECT_TRUE(copy->isFull) << k.what;
    EXPECT_EQ(copy->cupType, k.expected) << k.what;
    EXPECT_EQ(copy->waterColor, (engine::Color{0.25f, 0.5f, 0.75f, k.alpha})) << k.what;
  }
}

TEST_F(FoodCupTest, ACarriedCupAnnouncesItselfAtEveryMove) {
  CupComponent* cup = Cup("cup", {5, 5, 0});
  std::vector<CupComponent*> seen;
  // The event carries a BaseComponent*, so the handler asks for exactly that type and casts down
  // to the cup afterwards.
  Rindle::Core::EventObjectHandler handler([&](Rindle::Core::BaseEvent& e) {
    if (auto* c = e.ParameterAs<BaseComponent*>()) seen.push_back(dynamic_cast<CupComponent*>(*c));
  });
  Rindle::Core::GlobalEventSystem::Bind(Rindle::Event::EventConst::CATCH_WATER, handler);
  cup->TouchMove();
  cup->TouchMove();
  // The handler refers to the local list, so it is unbound before the test ends.
  Rindle::Core::GlobalEventSystem::UnBind(Rindle::Event::EventConst::CATCH_WATER, handler);
  // Two moves give two entries for the same cup; repeats are not merged.
  EXPECT_EQ(seen, (std::vector<CupComponent*>{cup, cup}));
}

}  // namespace
}  // namespace items_test
