#pragma once
// The lights-out puzzle (scene "Light"): the children of this object are the rows of the grid,
// each row's children its lamps (Light, with a MyButton_Game whose click presses the lamp). A
// press switches the lamp and its four direct neighbours; the start is three random presses, so
// pressing those cells again solves it. When the last lamp goes out the game leaves at once
// through its Back road (no victory effect); presses after that are ignored.
//
// Rows shorter than the first, and lamps without a Light, are logged and left empty; presses
// that fall outside the grid or on an empty cell are skipped.
#include <memory>
#include <utility>
#include <vector>

#include "Scripts/Game/OffLight/Light.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace Rindle::Game {

class LightingGroup : public engine::Behaviour {
 public:
  // Cell (i, j) is the lamp on child j of row i.
  std::vector<std::vector<engine::Ref<Light>>> lights;
  std::shared_ptr<engine::Sprite> onSpr;
  std::shared_ptr<engine::Sprite> offSpr;

  static constexpr int StartPresses = 3;

  int rows() const { return static_cast<int>(lights.size()); }
  int columns() const { return lights.empty() ? 0 : static_cast<int>(lights[0].size()); }

  void SetLight(int i, int j);
  bool OffAll() const;
  void Init();
  void BackScene();
  // The lamp's click: the press pattern at (i, j), then the end test.
  void Press(int i, int j);
  // The press pattern without the end test.
  void Toggle(int i, int j);
  // The cells Init pressed, in order.
  const std::vector<std::pair<int, int>>& startPresses() const { return m_startPresses; }
  bool Won() const { return m_won; }

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void BuildGrid();
  std::vector<std::pair<int, int>> m_startPresses;
  bool m_won = false;
  ToolsByTovik::Timer::Timer m_setUpTimer;
};

}  // namespace Rindle::Game
