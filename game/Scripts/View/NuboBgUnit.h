#pragma once
// One background group: layers that could follow the camera at their own rate around `center`.
// The game only records the layers' start positions; nothing calls FollowCamMove, and Move,
// Invoke and LoopMove visit the layers without changing them.
#include <vector>

#include "Scripts/View/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

namespace Rindle::View {

enum class Anim { FollowCam = 0, LoopMove = 1 };
enum class Direction { Up = 0, Down = 1, Left = 2, Right = 3 };

class NuboBgUnit {
 public:
  engine::Vector3 center{0, 0, 0};
  float range = 2;
  float coefficient = 1;
  std::vector<engine::Ref<engine::Transform>> allBG;
  std::vector<engine::Vector3> allBGPoses;
  AnimationCurve curve;
  bool unusual = false;
  Anim anim = Anim::FollowCam;
  float speed = 1;
  float sLocalX = 0;

  // Records the layers' current world positions, in list order (a gone layer keeps its slot).
  void Init();
  // Each layer at its start position shifted by -coefficient x the clamped offset along x.
  void FollowCamMove(float cameraX);
  void Move();
  void Invoke();
  void LoopMove();

  void VisitFields(engine::FieldVisitor& visitor);
};

}  // namespace Rindle::View
