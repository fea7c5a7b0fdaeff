#pragma once
// A walker that goes back and forth between its start and a fixed end point, pausing 1 s,
// standing, at each end.
#include "Scripts/Map/NpcBase.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace Rindle::Map {

class FiedxNpc : public NpcBase {
 public:
  static constexpr float Speed = 0.8f;

  // `endPoint` is a local position in the walker's parent space.
  FiedxNpc(engine::Transform* transform, engine::Vector3 endPoint);
  ~FiedxNpc() override;

  void OnDestroy() override;
  void Walk() override;

  engine::Vector3 startPoint{0, 0, 0};
  engine::Vector3 endPoint{0, 0, 0};
  bool flipX = false;
  engine::Tween m_WalkTween;

 private:
  // Stands in for the armature's flip when the walker has no armature, so it still turns.
  bool CurrentFlip() const;
  void Turn();
  bool m_flip = false;
};

}  // namespace Rindle::Map
