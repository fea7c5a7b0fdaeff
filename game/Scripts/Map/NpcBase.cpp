/*
 * Gives walkers one-time disposal and access to their armature, where each call tolerates a
 * missing one.
 */
#include "Scripts/Map/NpcBase.h"

#include "engine/core/GameObject.h"

namespace Rindle::Map {

void NpcBase::Dispose(bool disposing) {
  if (disposedValue) return;
  // OnDestroy runs while disposedValue is still false. Dispose(false) only sets the flag, after
  // which the early return keeps OnDestroy from running.
  if (disposing) OnDestroy();
  disposedValue = true;
}

void NpcBase::PlayAnim(const char* animName) const {
  if (auto* uac = UAC()) uac->animation().Play(animName);
}

bool NpcBase::FlipX() const {
  auto* uac = UAC();
  return uac && uac->armature()->flipX();
}

void NpcBase::SetFlipX(bool flip) const {
  if (auto* uac = UAC()) uac->armature()->SetFlipX(flip);
}

engine::ArmatureComponent* FindArmature(engine::Transform* t) {
  if (!t) return nullptr;
  if (auto* uac = t->GetComponent<engine::ArmatureComponent>()) return uac;
  return t->gameObject()->GetComponentInChildren<engine::ArmatureComponent>(true);
}

}  // namespace Rindle::Map
