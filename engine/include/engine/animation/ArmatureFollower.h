#pragma once
// ArmatureFollower: an object that moves with one slot of the armature on its parent, as if it
// were drawn in that slot: its place at the first frame is taken relative to the slot's set-up
// pose, and every frame (after the armature has advanced) it gets the slot's current pose
// applied to that place. Objects parented under it (a rider on a rocking seat) move along.
//
// Authored field: "slot", the slot's name. Without an armature on the parent, or without the
// slot, the object stays where it is.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class ArmatureFollower : public Behaviour {
 public:
  std::string slot;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  bool m_started = false;
  Vector3 m_rest{0, 0, 0};
  float m_restRotation = 0;
};

}  // namespace engine
