#pragma once
// A room object that walks to the left and back when its spawner picks it, and asks its photo
// camera for a picture of where it stands when the finger lifts off it. The camera's rectangle
// follows the monster at every walk request.
#include <memory>

#include "Scripts/Core/BaseScript.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace Rindle::Manager {
class VTouchInfo;
}
namespace Rindle::Component {
class BaseComponent;
}

namespace Rindle::Other {

class NuboCamera;

class Monster : public BaseScript {
 public:
  explicit Monster(Component::BaseComponent* target);
  ~Monster() override;

  engine::Ref<Component::BaseComponent> target;
  engine::Tweener tweener;
  std::shared_ptr<NuboCamera> nuboCamera;

  // True from a walk's start to its end; a walk whose object has gone has ended.
  bool isPlaying() const { return m_isPlaying && tweener && tweener.IsActive(); }

  void Walk();
  void TakePhoto(Manager::VTouchInfo* touch);
  void OnDestroy() override;

  static engine::Vector3 ScreemToWorld(engine::Vector3 screen);
  static engine::Vector2 WorldToScreen(engine::Vector3 world);

  static constexpr float WalkToX = -3.0f;
  static constexpr float WalkSeconds = 3.5f;

 private:
  void Unhook();
  bool m_isPlaying = false;
};

}  // namespace Rindle::Other
