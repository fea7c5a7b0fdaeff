#pragma once
// A topping on its way from a tray to the pizza: while `isClick` is set it raises moveEvent
// every frame (its tray moves it to the pointer then). Removed once the topping lands on a spot,
// which leaves it a plain sprite on the pizza.
#include "Scripts/Core/NuboEvent.h"
#include "engine/core/Behaviour.h"

namespace Rindle::Game {

class IngredientItem : public engine::Behaviour {
 public:
  NuboEvent<> moveEvent;
  bool isClick = false;

 protected:
  void Update() override;
};

}  // namespace Rindle::Game
