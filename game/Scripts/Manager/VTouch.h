#pragma once
// One frame's sample of one finger (a new object each frame) and the long-lived routing record
// of a finger that every touch event passes.
#include <limits>
#include <memory>

#include "Scripts/Core/INuboObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace Rindle {
class NuboWorldBehaviour;
}

namespace Rindle::Manager {

class VTouch {
 public:
  VTouch() = default;
  // A platform touch converts into a sample implicitly; the over-interface flag is the
  // sampler's to set.
  VTouch(const engine::Touch& t)  // NOLINT: implicit on purpose
      : position(t.position.x, t.position.y, 0),
        deltaPosition(t.deltaPosition),
        deltaTime(t.deltaTime),
        touchPhase(t.phase),
        fingerID(t.fingerId) {}

  engine::Vector3 position;
  engine::Vector2 deltaPosition;
  float deltaTime = 0;
  engine::TouchPhase touchPhase = engine::TouchPhase::Began;
  int fingerID = 0;
  float testDepth = std::numeric_limits<float>::infinity();
  float testDistSqr = std::numeric_limits<float>::infinity();
  float testHeight = std::numeric_limits<float>::infinity();
  bool touchOverridden = false;
  bool used = false;
  bool isClickUI = false;
  engine::Ref<engine::Transform> selectTf;
};

class VTouchInfo : public INuboObject {
 public:
  explicit VTouchInfo(int id) : fingerId(id) {}

  int fingerId = 0;
  bool isClickUI = false;
  bool cantMovingCam = false;
  std::shared_ptr<VTouch> touch;
  engine::Ref<engine::Transform> checkTf;
  engine::Ref<NuboWorldBehaviour> behaviour;

  // Stationary while no sample has arrived yet.
  engine::TouchPhase TouchPhase() const { return touch ? touch->touchPhase : engine::TouchPhase::Stationary; }

  std::shared_ptr<INuboObject> Clone() const override {
    auto copy = std::make_shared<VTouchInfo>(fingerId);
    copy->touch = touch;
    copy->isClickUI = isClickUI;
    copy->checkTf = checkTf;
    copy->behaviour = behaviour;
    return copy;
  }
};

}  // namespace Rindle::Manager
