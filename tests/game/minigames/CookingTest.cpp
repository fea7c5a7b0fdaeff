// The pizza game on the shipped scene, played with injected touches: the sauce bottle spreads a
// layer only near the pizza, the trays come in after two sauces, a topping snaps to the first of
// its tray's spots within reach (or is removed), a full tray gives nothing, and the ninth topping
// wins; the visit's shared counters are zero again after either way out.
#include <cmath>

#include "MiniGameFixture.h"
#include "Scripts/Game/Cooking/Ingredient.h"
#include "Scripts/Game/Cooking/IngredientItem.h"
#include "Scripts/Game/Cooking/Jam.h"
#include "Scripts/Manager/EffectManager.h"
#include "engine/input/InputSystem.h"

namespace minigames_test {
namespace {

using Rindle::Game::Ingredient;
using Rindle::Game::IngredientItem;
using Rindle::Game::Jam;

class Pizza : public MiniGameFixture {
 protected:
  void Start(bool mapRun = false) {
    Enter("Cooking", mapRun);
    auto* queue = Rindle::Manager::AssetBundleAsyncManager::Instance();
    RunUntil([queue] { return queue->loaders.empty(); });  // the group's clips are in
    jam = engine::FindObjectOfType<Jam>();
    ASSERT_NE(jam, nullptr);
    for (int i = 0; i < 3; ++i) {
      auto* go = engine::GameObject::Find("Kitchen/Ingredient" + std::to_string(i));
      ASSERT_NE(go, nullptr);
      trays[i] = go->GetComponent<Ingredient>();
      ASSERT_EQ(trays[i]->poss.size(), 3u);
    }
    Run(2);  // the trays bind their press after 0.01 s
  }
  engine::Vector3 PizzaAt() const { return jam->pizza->position(); }
  // Both sauces done, the bottle gone and the trays slid in.
  void SaucesDone() {
    jam->ResetPos();
    Seconds(1.8f);  // the bottle is back as the second sauce
    jam->ResetPos();
    Seconds(1.2f);
    ASSERT_EQ(jam->index, 2);
  }
  // A drag from the tray to the world point `to`, let go there; returns the topping (null when
  // the press made none).
  engine::GameObject* Topping(int tray, engine::Vector2 to) {
    const engine::Vector3 t = trays[tray]->transform()->position();
    engine::InputSystem::InjectTouchDown(0, Screen(t));
    Run(1);
    engine::GameObject* item = nullptr;
    for (IngredientItem* i : engine::FindObjectsOfType<IngredientItem>())
      if (i->isClick) item = i->gameObject();
    engine::InputSystem::InjectTouchMove(0, ExactScreen(to));
    Run(1);
    engine::InputSystem::InjectTouchUp(0, ExactScreen(to));
    Run(1);
    return item;
  }
  static engine::Vector2 XY(engine::Vector3 v) { return {v.x, v.y}; }
  int Victories() const {
    int n = 0;
    for (const auto& info : Rindle::Manager::EffectManager::Instance()->effectInfos)
      n += info && info->name == MiniGameFrame::VictoryEffect;
    return n;
  }

  Jam* jam = nullptr;
  Ingredient* trays[3] = {};
};

// The bottle spreads only within 4 units of the pizza; a second of spreading fills a layer;
// letting go stops the sound and keeps the layer, and the next drag goes on with it.
TEST_F(Pizza, TheSauceGrowsOnlyNearThePizzaAndKeepsItsSizeBetweenDrags) {
  Start();
  const engine::Vector3 p = PizzaAt();
  const engine::Vector3 bottle = jam->transform()->position();
  engine::InputSystem::InjectTouchDown(0, Screen(bottle));
  Run(1);
  ASSERT_TRUE(jam->isClick);
  EXPECT_TRUE(Playing("1涂抹番茄酱芝士酱"));
  engine::InputSystem::InjectTouchMove(0, ExactScreen({p.x + 4.05f, p.y}));
  Seconds(0.5f);
  EXPECT_EQ(jam->jam1->localScale().x, 0.0f) << "spread from farther than 4 units";
  engine::InputSystem::InjectTouchMove(0, ExactScreen({p.x + 3.9f, p.y}));
  Seconds(0.5f);
  const float half = jam->jam1->localScale().x;
  EXPECT_NEAR(half, 0.5f, 0.05f);
  engine::InputSystem::InjectTouchUp(0, ExactScreen({p.x + 3.9f, p.y}));
  Run(1);
  EXPECT_FALSE(Playing("1涂抹番茄酱芝士酱"));
  Seconds(0.3f);
  EXPECT_EQ(jam->jam1->localScale().x, half);

  const engine::Vector3 now = jam->transform()->position();
  engine::InputSystem::InjectTouchDown(0, Screen(now));
  Run(1);
  engine::InputSystem::InjectTouchMove(0, ExactScreen({p.x, p.y}));
  Seconds(0.7f);
  EXPECT_EQ(jam->jam1->localScale().x, 1.0f);
  EXPECT_EQ(jam->index, 1);
  EXPECT_FALSE(jam->isClick);
  EXPECT_EQ(jam->jam2->localScale().x, 0.0f) << "the finished layer's drag spread the next one";
  engine::InputSystem::InjectTouchUp(0, ExactScreen({p.x, p.y}));
  Run(1);
}

TEST_F(Pizza, AfterTwoSaucesTheSpotsShowAndTheTraysComeTenUnitsIn) {
  Start();
  float x[3];
  for (int i = 0; i < 3; ++i) x[i] = trays[i]->transform()->localPosition().x;
  EXPECT_FALSE(jam->poss->gameObject()->activeSelf());
  SaucesDone();
  EXPECT_TRUE(jam->poss->gameObject()->activeSelf());
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(trays[i]->transform()->localPosition().x, x[i] > 0 ? x[i] - 10 : x[i] + 10, 1e-3f) << i;
  EXPECT_NEAR(jam->transform()->localPosition().x, Jam::AwayX, 1e-3f) << "the bottle leaves for good";
}

// 0.99 units from a spot snaps, a thousandth beyond 1 removes (1.0 itself is not met exactly
// through the camera's mapping of a touch); within reach of two spots the tray's first listed
// one takes it, even when the other is nearer.
TEST_F(Pizza, AToppingSnapsBelowOneUnitToTheFirstListedSpot) {
  Start();
  SaucesDone();
  const engine::Vector3 first = trays[0]->poss[0]->position();

  engine::GameObject* far = Topping(0, {first.x + 1.001f, first.y});
  ASSERT_NE(far, nullptr);
  Run(1);
  EXPECT_TRUE(engine::FindObjectsOfType<IngredientItem>().empty()) << "a topping 1.001 away was kept";
  EXPECT_EQ(trays[0]->count, 0);

  engine::GameObject* near = Topping(0, {first.x + 0.99f, first.y});
  ASSERT_NE(near, nullptr);
  Seconds(0.4f);
  EXPECT_NEAR(near->transform()->position().x, first.x, 1e-3f);
  EXPECT_EQ(near->GetComponent<IngredientItem>(), nullptr) << "the placed topping stays as a plain sprite";
  auto* look = near->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->sprite(), trays[0]->itemSpr);
  EXPECT_NE(look->sprite(), nullptr);
  // Placed toppings (order 0) are drawn over the pizza, its sauces and its spot marks.
  for (const char* part : {"Kitchen/pizza", "Kitchen/pizza/jam1", "Kitchen/pizza/jam2", "Kitchen/pizza/poss/pos0"})
    EXPECT_LT(engine::GameObject::Find(part)->GetComponent<engine::SpriteRenderer>()->sortingOrder(), look->sortingOrder())
        << part;
  EXPECT_EQ(trays[0]->count, 1);
  EXPECT_EQ(Ingredient::allCount, 1);

  // The second listed spot moved beside the first: a drop nearer to it still takes the first.
  trays[0]->poss[1]->SetPosition({first.x + 0.8f, first.y, first.z});
  engine::GameObject* tie = Topping(0, {first.x + 0.5f, first.y});
  ASSERT_NE(tie, nullptr);
  Seconds(0.4f);
  EXPECT_NEAR(tie->transform()->position().x, first.x, 1e-3f);
}

// A tray whose spots are all used (here: one spot three times) gives no topping; nine toppings
// sharing three spots win, with a single victory effect.
TEST_F(Pizza, TheNinthToppingWinsEvenOnSharedSpotsAndAFullTrayGivesNothing) {
  Start();
  SaucesDone();
  for (int tray = 0; tray < 3; ++tray) {
    const engine::Vector3 spot = trays[tray]->poss[0]->position();
    for (int n = 0; n < 3; ++n) ASSERT_NE(Topping(tray, XY(spot)), nullptr) << tray << "/" << n;
    if (tray == 0) {
      EXPECT_EQ(Topping(0, XY(spot)), nullptr) << "a full tray gave another topping";
      EXPECT_EQ(Ingredient::allCount, 3);
    }
  }
  EXPECT_EQ(Ingredient::allCount, 9);
  EXPECT_EQ(Victories(), 1);
  RunUntil([&] { return lm->TargetScene() != "Cooking"; }, 600);
  EXPECT_EQ(lm->TargetScene(), "Restaurant");
  EXPECT_EQ(ads, 0);
  EXPECT_EQ(Ingredient::allCount, 0);
  EXPECT_EQ(Ingredient::fitcount, 0);
}

// Back after a few toppings; the next visit fits the camera and logs its entry again and counts
// to nine afresh.
TEST_F(Pizza, BackResetsTheVisitsCounters) {
  Start();
  SaucesDone();
  Topping(0, XY(trays[0]->poss[0]->position()));
  Topping(1, XY(trays[1]->poss[0]->position()));
  ASSERT_EQ(Ingredient::allCount, 2);
  Click("Canvas/Back");
  RunUntil([&] { return Active() == "Restaurant" && Idle(); });
  ASSERT_EQ(Active(), "Restaurant");
  EXPECT_EQ(Ingredient::allCount, 0);
  EXPECT_EQ(Ingredient::fitcount, 0);
  events.clear();
  Start();
  EXPECT_TRUE(Sent("餐厅小游戏！"));
  EXPECT_EQ(Ingredient::allCount, 0);
  EXPECT_EQ(Ingredient::fitcount, 1);
}

}  // namespace
}  // namespace minigames_test
