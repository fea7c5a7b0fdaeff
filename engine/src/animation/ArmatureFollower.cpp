/*
 * Keeps a game object attached to a slot of the armature on its direct parent. Start turns the
 * object's place into the slot's own space by undoing the set-up pose, and LateUpdate puts that
 * place through the live pose and the armature's flip. LateUpdate therefore does nothing until
 * Start has run.
 */
#include "engine/animation/ArmatureFollower.h"

#include <cmath>

#include "engine/animation/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

const SlotData* SetupOf(ArmatureComponent* arm, const std::string& name) {
  const auto& data = arm->armatureData();
  if (!data) return nullptr;
  int i = data->FindSlot(name);
  return i < 0 ? nullptr : &data->slots()[static_cast<size_t>(i)];
}

ArmatureComponent* ParentArmature(Transform* t) {
  Transform* p = t->parent();
  return p ? p->gameObject()->GetComponent<ArmatureComponent>() : nullptr;
}

Vector2 Rotate(Vector2 v, float degrees) {
  float a = degrees * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void ArmatureFollower::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Field("slot", slot);
}

void ArmatureFollower::Start() {
  m_started = true;
  Transform* t = transform();
  Vector3 local = t->localPosition();
  m_rest = local;
  m_restRotation = t->localEulerAngles().z;
  ArmatureComponent* arm = ParentArmature(t);
  const SlotData* setup = arm ? SetupOf(arm, slot) : nullptr;
  if (!setup) return;
  // The place in the slot's own space, so that the set-up pose leaves the object where it is.
  const SlotPose& s = setup->setup;
  // Undoes offset, rotation and scale, the reverse of the order in which LateUpdate applies them.
  // For a slot at (10, 0), turned 90 degrees with scale 2, an object at (10, 4) gives (0, 4), then
  // (4, 0), then (2, 0).
  Vector2 rel = Rotate({local.x - s.x, local.y - s.y}, -s.rotation);
  // A zero scale can't be undone, so the value is kept undivided.
  m_rest = {s.scaleX != 0 ? rel.x / s.scaleX : rel.x, s.scaleY != 0 ? rel.y / s.scaleY : rel.y, local.z};
  m_restRotation -= s.rotation;
}

void ArmatureFollower::LateUpdate() {
  if (!m_started) return;
  Transform* t = transform();
  ArmatureComponent* arm = ParentArmature(t);
  if (!arm || !SetupOf(arm, slot)) return;
  Slot* live = arm->armature()->GetSlot(slot);
  if (!live) return;
  const SlotPose& p = live->pose();
  Vector2 at = Rotate({m_rest.x * p.scaleX, m_rest.y * p.scaleY}, p.rotation);
  float fx = arm->armature()->flipX() ? -1.0f : 1.0f, fy = arm->armature()->flipY() ? -1.0f : 1.0f;
  t->SetLocalPosition({(at.x + p.x) * fx, (at.y + p.y) * fy, m_rest.z});
  // One mirror reverses the direction of turning and two cancel out, hence the product: 30 degrees
  // with flipX alone becomes -30.
  t->SetLocalEulerAngles({0, 0, (m_restRotation + p.rotation) * fx * fy});
}

void RegisterArmatureFollower(Registry& registry) { registry.Register<ArmatureFollower>("ArmatureFollower"); }

}  // namespace engine
