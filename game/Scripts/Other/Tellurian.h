#pragma once
// A globe whose map scrolls for 2 s after a tap (a tap during a spin extends it to 2 s from the
// tap). The map is two strips (the object's children 1 and 2) that move left and wrap around.
#include "Scripts/Other/Prop.h"
#include "engine/routine/Coroutine.h"

namespace Rindle::Other {

class Tellurian : public Prop {
 public:
  static constexpr float TELLURIAN_MOVE_SPEED = 0.6f;
  static constexpr float LEFTMOST = -3.2f;
  static constexpr float RIGHTMOST = 5.744f;
  static constexpr float STARTTIME = 2.0f;

  explicit Tellurian(Component::BaseComponent* componet);

  engine::Ref<Component::BaseComponent> m_Componet;
  engine::Ref<engine::Transform> m_Transform;
  engine::Ref<engine::Transform> m_Child1;
  engine::Ref<engine::Transform> m_Child2;
  engine::Coroutine move;
  float timer = 0;

  engine::Coroutine Move();
  // One frame of one strip.
  void Move(engine::Transform* strip);
  void Tap();

 protected:
  void Wire() override;
  void OnDestroy() override;
};

}  // namespace Rindle::Other
