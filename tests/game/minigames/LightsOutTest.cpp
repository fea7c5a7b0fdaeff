// The lights-out puzzle on the shipped grid (4 rows of 5 lamps, so a swapped row/column bound
// shows): the press patterns at corners, edges and inside, a press undone by pressing again, the
// seeded start undone by its own presses, and the last lamp put out by a tap leaving at once.
#include <set>
#include <utility>

#include "MiniGameFixture.h"
#include "Scripts/Game/OffLight/LightingGroup.h"
#include "engine/core/Registry.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Light.h"
#include "engine/platform/Random.h"

namespace minigames_test {
namespace {

using Rindle::Game::LightingGroup;
using Cell = std::pair<int, int>;

class LightsOut : public MiniGameFixture {
 protected:
  void Start() {
    Enter("Light", false);
    grid = engine::FindObjectOfType<LightingGroup>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rows(), 4);
    ASSERT_EQ(grid->columns(), 5);
    events.clear();
  }
  void AllOff() {
    for (auto& row : grid->lights)
      for (auto& lamp : row) lamp->Init(grid->offSpr);
  }
  std::set<Cell> Lit() const {
    std::set<Cell> lit;
    for (int i = 0; i < grid->rows(); ++i)
      for (int j = 0; j < grid->columns(); ++j) {
        Rindle::Game::Light* lamp = grid->lights[i][j].get();
        const bool glow = lamp->transform()->GetChild(0)->gameObject()->activeSelf() &&
                          lamp->transform()->GetChild(1)->gameObject()->activeSelf();
        EXPECT_EQ(glow, lamp->IsActive()) << i << "," << j << ": the glow follows the lamp";
        EXPECT_EQ(lamp->sr->sprite(), lamp->IsActive() ? grid->onSpr : grid->offSpr) << i << "," << j;
        if (lamp->IsActive()) lit.insert({i, j});
      }
    return lit;
  }
  LightingGroup* grid = nullptr;
};

TEST_F(LightsOut, APressSwitchesTheLampAndItsNeighboursInsideTheGridAndASecondPressUndoesIt) {
  Start();
  struct Case {
    Cell at;
    std::set<Cell> lit;
  };
  const Case cases[] = {
      {{0, 0}, {{0, 0}, {1, 0}, {0, 1}}},
      {{3, 4}, {{3, 4}, {2, 4}, {3, 3}}},
      {{0, 4}, {{0, 4}, {1, 4}, {0, 3}}},
      {{3, 0}, {{3, 0}, {2, 0}, {3, 1}}},
      {{0, 2}, {{0, 2}, {0, 1}, {0, 3}, {1, 2}}},
      {{2, 4}, {{2, 4}, {1, 4}, {3, 4}, {2, 3}}},
      {{3, 2}, {{3, 2}, {2, 2}, {3, 1}, {3, 3}}},
      {{1, 2}, {{1, 2}, {0, 2}, {2, 2}, {1, 1}, {1, 3}}},
      {{2, 3}, {{2, 3}, {1, 3}, {3, 3}, {2, 2}, {2, 4}}},
  };
  AllOff();
  for (const Case& c : cases) {
    grid->Toggle(c.at.first, c.at.second);
    EXPECT_EQ(Lit(), c.lit) << c.at.first << "," << c.at.second;
    EXPECT_FALSE(grid->OffAll());
    grid->Toggle(c.at.first, c.at.second);
    EXPECT_TRUE(Lit().empty()) << c.at.first << "," << c.at.second;
    EXPECT_TRUE(grid->OffAll());
  }
  grid->SetLight(4, 0);  // outside: nothing
  grid->SetLight(0, 5);
  grid->SetLight(-1, 0);
  EXPECT_TRUE(Lit().empty());
  grid->SetLight(3, 4);  // the last lamp of the last row counts for the all-dark test
  EXPECT_FALSE(grid->OffAll());
}

// Three seeded random presses make the start; pressing them again solves it. Two picks on one
// cell cancel, leaving the third alone.
TEST_F(LightsOut, ASeededStartIsSolvedByItsOwnPresses) {
  Start();
  int cancelled = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    engine::Random::InitState(seed);
    grid->Init();
    const auto picks = grid->startPresses();
    ASSERT_EQ(picks.size(), 3u);
    EXPECT_FALSE(grid->OffAll()) << "seed " << seed << " starts dark";
    for (const Cell& c : picks) grid->Toggle(c.first, c.second);
    EXPECT_TRUE(grid->OffAll()) << "seed " << seed;
    if (picks[0] == picks[1] || picks[0] == picks[2] || picks[1] == picks[2]) ++cancelled;
  }
  engine::Random::InitState(7);
  grid->Init();
  const auto again = grid->startPresses();
  engine::Random::InitState(7);
  grid->Init();
  EXPECT_EQ(grid->startPresses(), again) << "the same seed, the same start";
  (void)cancelled;
}

// Tapping the start's cells puts the last lamp out: the exit starts at once (the interstitial,
// then the laboratory), without a victory effect; later taps do nothing more.
TEST_F(LightsOut, TheTapThatPutsOutTheLastLampLeavesAtOnce) {
  Start();
  engine::Random::InitState(3);
  grid->Init();
  const auto picks = grid->startPresses();
  for (std::size_t k = 0; k < picks.size(); ++k) {
    const auto [i, j] = picks[k];
    if (k + 1 < picks.size()) ASSERT_EQ(ads, 0);
    const engine::Vector2 at = Screen(grid->lights[i][j]->transform()->position());
    engine::InputSystem::InjectTouchDown(0, at);
    Run(1);
    engine::InputSystem::InjectTouchUp(0, at);
    Run(1);
  }
  EXPECT_TRUE(grid->OffAll());
  EXPECT_EQ(ads, 1);
  EXPECT_EQ(lm->TargetScene(), "Laboratory");
  EXPECT_EQ(events, std::vector<std::string>{"退出实验室小游戏！"});
  bool logged = false;
  for (const auto& p : problems) logged = logged || p == "赢了！！！";
  EXPECT_TRUE(logged);
  EXPECT_TRUE(Rindle::Manager::EffectManager::Instance()->FindAllActiveEffect().empty());
}

// The engine has a light of its own named "Light": the lamp keeps out of that name, so neither
// type replaces the other whichever is registered last, and the grid is still made of lamps.
TEST_F(LightsOut, TheLampAndTheEnginesLightKeepTheirOwnNames) {
  Start();
  auto& registry = engine::Registry::Default();
  auto engineLight = registry.Create("Light");
  EXPECT_NE(dynamic_cast<engine::Light*>(engineLight.get()), nullptr);
  auto lamp = registry.Create("Rindle.Game.Light");
  EXPECT_NE(dynamic_cast<Rindle::Game::Light*>(lamp.get()), nullptr);
  for (auto& row : grid->lights)
    for (auto& cell : row) EXPECT_NE(cell.get(), nullptr);
}

}  // namespace
}  // namespace minigames_test
