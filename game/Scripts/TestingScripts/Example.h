#pragma once
// Developer trial behaviour: turns the three mouse buttons into down, move and up events. Each
// frame, for buttons 0, 1 and 2 in that order: a press raises onMouseDown, a release onMouseUp,
// and a held button onMouseMove (so the frame of a press raises both down and move).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/UnityEvent.h"

class Example : public engine::Behaviour {
 public:
  enum class MouseState { None = 0, Down = 1, Up = 2, Move = 3 };

  class MouseInfo {
   public:
    int id = 0;
    engine::Vector3 mousePos{0, 0, 0};
    MouseState mouseState = MouseState::None;
  };

  class ExampleEvent : public engine::UnityEvent<MouseInfo> {};

  // The first Example of the loaded scenes, else one on a new scene object "Example".
  static Example* Instance();

  static inline engine::Ref<Example> _instance;
  ExampleEvent onMouseDown;
  ExampleEvent onMouseMove;
  ExampleEvent onMouseUp;

 protected:
  void Update() override;
};
