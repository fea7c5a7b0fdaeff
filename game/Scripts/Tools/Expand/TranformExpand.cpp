#include "Scripts/Tools/Expand/TranformExpand.h"

namespace ToolsByTovik {

void TranformExpand::RotateAroundUseLocal(engine::Transform* t, engine::Vector3 point, engine::Vector3 axis, float angle) {
  engine::Quaternion q = engine::Quaternion::AngleAxis(angle, axis);
  engine::Vector3 local = t->localPosition();
  t->SetLocalPosition(point + q * (local - point));
  // The orientation turns about the axis taken in world space (degrees → radians by 0.017453292
  // inside AngleAxis).
  t->SetRotation(q * t->rotation());
}

}  // namespace ToolsByTovik
