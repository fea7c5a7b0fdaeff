/*
 * Builds a grid of lamps from the child objects, scrambles it and plays it until every lamp is
 * out. Start waits for the start delay, then BuildGrid fills the cell table and wires the clicks,
 * and Init scrambles through Toggle, the same pattern a click uses. A click goes through Press,
 * which ignores input once the game is won and otherwise toggles and tests for the end. BuildGrid
 * has to run before Init, which needs the table's size.
 */
#include "Scripts/Game/OffLight/LightingGroup.h"

#include <string>

#include "Scripts/Game/MiniGameFrame.h"
#include "Scripts/Tools/UI/MyButton_Game.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"

namespace Rindle::Game {

namespace {
const MiniGameDoor& Door() { return MiniGameFrame::DoorOf("Light"); }
}  // namespace

void LightingGroup::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("onSpr", onSpr);
  v.Field("offSpr", offSpr);
}

void LightingGroup::Start() {
  MiniGameFrame::FitMainCamera();
  MiniGameFrame::LogEvent(Door().startEvent);
  // The guard and the Kill in OnDestroy keep this delayed set-up from running on a destroyed
  // group.
  m_setUpTimer = MiniGameFrame::AfterStartDelay(MiniGameFrame::IfAlive(this, [this] {
    MiniGameFrame::FinishLoading();
    BuildGrid();
    Init();
  }));
}

void LightingGroup::OnDestroy() { m_setUpTimer.Kill(); }

void LightingGroup::BuildGrid() {
  lights.clear();
  engine::Transform* root = transform();
  const int rowCount = root->childCount();
  const int columnCount = rowCount > 0 ? root->GetChild(0)->childCount() : 0;
  lights.assign(static_cast<std::size_t>(rowCount), std::vector<engine::Ref<Light>>(static_cast<std::size_t>(columnCount)));
  engine::Ref<LightingGroup> self(this);
  for (int i = 0; i < rowCount; ++i) {
    engine::Transform* row = root->GetChild(i);
    if (row->childCount() != columnCount)
      engine::Log::Error("LightingGroup: row " + std::to_string(i) + " has " + std::to_string(row->childCount()) +
                         " lamps, the first row " + std::to_string(columnCount));
    // Row 0 sets the width: if it has 5 lamps, a row of 4 leaves its last cell null, and a sixth
    // lamp in a longer row gets neither a cell nor a click.
    for (int j = 0; j < row->childCount() && j < columnCount; ++j) {
      engine::GameObject* lamp = row->GetChild(j)->gameObject();
      Light* light = lamp->GetComponent<Light>();
      if (!light) {
        engine::Log::Error("LightingGroup: lamp " + std::to_string(i) + "," + std::to_string(j) + " has no Light");
        continue;
      }
      lights[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = light;
      if (auto* button = lamp->GetComponent<ToolsByTovik::MyCustomUI::MyButton_Game>())
        button->onClick.AddListener([self, i, j] {
          if (self) self->Press(i, j);
        });
    }
  }
}

void LightingGroup::Init() {
  for (auto& row : lights)
    for (auto& cell : row)
      if (cell) cell->Init(offSpr);
  m_startPresses.clear();
  if (rows() == 0 || columns() == 0) return;
  std::string picks;
  // The same cell may be drawn twice, and two equal presses cancel: (1,1), (1,1), (0,2) leaves
  // just the pattern of (0,2).
  for (int n = 0; n < StartPresses; ++n) {
    const int r = engine::Random::Range(0, rows());
    const int c = engine::Random::Range(0, columns());
    m_startPresses.emplace_back(r, c);
    Toggle(r, c);
    picks += " " + std::to_string(r) + "," + std::to_string(c);
  }
  // Lets a script (and a person debugging) know the start: pressing these again solves it.
  engine::Log::Info("LightingGroup start presses:" + picks);
}

void LightingGroup::SetLight(int i, int j) {
  if (i < 0 || i >= rows() || j < 0 || j >= columns()) return;
  Light* light = lights[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)].get();
  if (!light) return;
  // The lamp flips its flag inside its own SetLight, so the sprite is chosen here for the state it
  // is about to enter.
  light->SetLight(light->IsActive() ? offSpr : onSpr);
}

// Neighbours outside the grid are dropped by SetLight, so the corner (0,0) of a larger grid
// switches three lamps: itself, (1,0) and (0,1).
void LightingGroup::Toggle(int i, int j) {
  SetLight(i, j);
  SetLight(i - 1, j);
  SetLight(i, j - 1);
  SetLight(i + 1, j);
  SetLight(i, j + 1);
}

void LightingGroup::Press(int i, int j) {
  if (m_won) return;
  Toggle(i, j);
  if (OffAll()) {
    m_won = true;
    BackScene();
    engine::Log::Error("赢了！！！");
  }
}

bool LightingGroup::OffAll() const {
  // Null cells are passed over, so a gap in the grid cannot block the win.
  for (const auto& row : lights)
    for (const auto& cell : row)
      if (cell && cell->IsActive()) return false;
  return true;
}

void LightingGroup::BackScene() {
  const MiniGameDoor& door = Door();
  // The door is captured by copy and the group is not captured, so the callback does not depend on
  // this object.
  MiniGameFrame::ShowInterstitial([door] {
    MiniGameFrame::LogEvent(door.exitEvent);
    MiniGameFrame::LeaveTo(MiniGameFrame::WayOut(door));
  });
}

}  // namespace Rindle::Game
