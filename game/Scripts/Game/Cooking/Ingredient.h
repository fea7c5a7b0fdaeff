#pragma once
// A topping tray of the pizza game. A press makes a topping that follows the finger; let go
// within 1 unit of one of the tray's spots (the first in list order) it glides onto it and
// counts, anywhere else it is removed. A tray gives toppings until it has placed as many as it
// has spots (spots are not reserved: two toppings may share one). The ninth topping of the visit
// wins: the victory effect, then the way out (the game's sound group unloaded, the next-room
// panel on a map run or the restaurant, the exit event, the visit's counts back to 0).
//
// The two counts are shared by every tray of a visit and are 0 whenever the scene is entered:
// both ways out set them back, and so does the bottle when its scene goes by any other road.
#include <memory>
#include <vector>

#include "Scripts/Tools/Timer/Timer.h"
#include "Scripts/Tools/UI/MyButton_Game.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"

namespace Rindle::Game {

class IngredientItem;

class Ingredient : public engine::Behaviour {
 public:
  engine::Ref<ToolsByTovik::MyCustomUI::MyButton_Game> btn;
  std::shared_ptr<engine::Sprite> itemSpr;
  std::vector<engine::Ref<engine::Transform>> poss;
  int count = 0;

  // Trays that ran the scene's entry step (0 or 1), toppings placed this visit.
  static inline int fitcount = 0;
  static inline int allCount = 0;
  static constexpr int WinAt = 9;
  static constexpr float SnapDistance = 1.0f;
  static constexpr int ItemOrder = 5;

  void MouseDown();
  // The release of the drag that MouseDown began.
  void Drop();
  static void ResetCounts() {
    fitcount = 0;
    allCount = 0;
  }
  // The topping being dragged, or null.
  engine::GameObject* Dragged() const { return m_item.get(); }
  bool GivesToppings() const { return m_pressId != 0; }

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void WinExit();
  int m_pressId = 0;
  int m_mouseUp = 0;  // the drop handler of the current drag
  engine::Ref<engine::GameObject> m_item;
  ToolsByTovik::Timer::Timer m_setUpTimer;
};

}  // namespace Rindle::Game
