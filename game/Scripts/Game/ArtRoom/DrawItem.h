#pragma once
// One fillable region of the painting picture. It listens to every released finger; a finger
// that went down on this region (the pick is made at touch-down, so the finger may end
// elsewhere) fills it when it is unfilled and of the selected colour.
#include <string>

#include "Scripts/Manager/VTouch.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "engine/vector/VectorRenderer.h"

namespace Rindle::Game {

class DrawItem : public engine::Behaviour {
 public:
  int id = 0;
  engine::Color drawColor;
  engine::Ref<engine::VectorRenderer> svgRenderer;
  engine::Ref<engine::MeshCollider> meshCollider;
  int colorIndex = 0;
  float duration = 0.5f;
  // The running blink and the region that blinks (the running game's only).
  static inline engine::Tween tweener;
  static inline engine::Ref<engine::VectorRenderer> tipsvg;

  bool IsFinish() const { return m_finish; }
  // Makes this region the blinking one.
  void Tip();
  // The up-check listener.
  void OnTouchUpCheck(Manager::VTouchInfo* info);
  // Fills the region (the effect of an accepted tap).
  void Fill();

 protected:
  void Start() override;

 private:
  bool m_finish = false;
  engine::Tween m_fill;
};

}  // namespace Rindle::Game
