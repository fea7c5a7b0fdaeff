#pragma once
// One palette button of the painting game. A click selects its colour (and plays the pick sound);
// the button of the selected colour pulses towards white while a region of that colour waits.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Rindle::Game {

class ColorBtn : public engine::Behaviour {
 public:
  engine::Ref<engine::UI::Button> button;
  int colorIndex = 0;
  // The running pulse and the button that pulses (the running game's only).
  static inline engine::Tween tweener;
  static inline engine::Ref<ColorBtn> lastColorBtn;

  // The button, looked up on first use.
  engine::UI::Button* ColorButton();
  engine::Color ShowColor();
  void SetShowColor(engine::Color color);

  // Makes this button the pulsing one.
  void ColorTip();
  // What a click does (the listener added at the first frame).
  void OnClick();

 protected:
  void Start() override;
};

}  // namespace Rindle::Game
