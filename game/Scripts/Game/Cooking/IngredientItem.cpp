/*
 * Raises moveEvent each frame while isClick is set, leaving the movement to the listener.
 */
#include "Scripts/Game/Cooking/IngredientItem.h"

namespace Rindle::Game {

void IngredientItem::Update() {
  if (isClick) moveEvent.Invoke();
}

}  // namespace Rindle::Game
