#pragma once
// Pans the painting with one finger or the mouse and zooms it with two fingers, reading the
// engine's input directly. On a touch screen a gesture moves the picture only when its first
// finger came down on a 3D collider (the picture and its surroundings carry them); a mouse drag
// moves it wherever it starts. A pinch scales about the point between the fingers, between 0.3
// and 3. The bounce back into the scene's limits is ArtRoomMgr::LimitPos.
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

namespace Rindle::Game {

class TouchScale : public engine::Behaviour {
 public:
  engine::Vector2 screenPos1, screenPos2;
  float dis = 0;
  float lastDis = 0;
  engine::Vector2 lastTouchPos, curTouchPos;
  engine::RaycastHit hit;
  float curScale = 1;
  float lastScale = 1;
  engine::Vector2 offset;
  bool isClick = false;

  static constexpr float RayLength = 5000.0f;
  static constexpr float PinchPixelsPerScale = 800.0f;
  static constexpr float MinScale = 0.3f;
  static constexpr float MaxScale = 3.0f;

 protected:
  void Update() override;

 private:
  void Drag();
  int m_lastTouchCount = 0;
};

}  // namespace Rindle::Game
