#pragma once
// The day-and-night switch: a tap swaps day and night for every room (the room-model manager's
// shared sky state), fades the room background's day layer ("BackGround/Day") in or out and
// turns the sun and the moon about a centre so that one sets while the other rises. A switch
// shows the stored sky state at its set-up with a full turn; taps are refused while a turn is
// under way.
//
// Record keys beside the base ones: "followCam", "anim", and with "anim" the centre ("cpx",
// "cpy", "cpz") and radius ("r").
#include <vector>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"
#include "Scripts/Core/BaseEvent.h"
#include "engine/routine/Coroutine.h"

namespace engine {
class Renderer;
}

namespace Rindle::Component {

class SunMoonComponent : public BaseComponent, public IDragKind {
 public:
  engine::Ref<engine::Transform> sun, moon;
  std::vector<engine::Ref<engine::SpriteRenderer>> day;
  bool followCam = false;
  std::vector<engine::Ref<engine::Renderer>> renderers;
  bool anim = false;
  engine::Vector3 center{0, -3, 0};
  float radius = 3;
  engine::Coroutine ieAnim;
  bool isPlaying = false;
  static constexpr float ANIMTIME = 1.0f;

  void Init() override;
  void Reset() override;
  void SaveData() override;
  void GetData() override;
  void TouchUp() override;
  bool IsVisible() override;
  virtual void AddEvent();
  virtual void RemoveEvent();
  virtual void Move(float x);

  void Siwtch(Core::BaseEvent& event);
  engine::Coroutine IEAnim(bool isDay);

 protected:
  void OnDestroy() override;

 private:
  void FadeDay(float duration);
  void Turn(float angle, engine::Vector3 axis);
  bool m_bound = false;
};

}  // namespace Rindle::Component
