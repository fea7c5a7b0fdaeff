#pragma once
// A walking animal of the town map: its object, name and armature. The walker does not own its
// object (the map scene does); it only drives it through tweens and timers, which disposal kills.
#include <string>

#include "Scripts/Map/INpcBehavior.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Rindle::Map {

class NpcBase : public INpcBehavior {
 public:
  NpcBase() = default;
  NpcBase(const NpcBase&) = delete;
  NpcBase& operator=(const NpcBase&) = delete;
  ~NpcBase() override = default;

  // Runs OnDestroy once, on the first Dispose(true).
  virtual void Dispose(bool disposing);
  virtual void Dispose() { Dispose(true); }
  virtual void OnDestroy() {}
  void Walk() override = 0;

  engine::Transform* transform() const { return m_transform.get(); }
  void SetTransform(engine::Transform* t) { m_transform = t; }
  const std::string& name() const { return m_name; }
  void SetName(std::string n) { m_name = std::move(n); }
  engine::ArmatureComponent* UAC() const { return m_UAC.get(); }
  void SetUAC(engine::ArmatureComponent* uac) { m_UAC = uac; }

  bool disposedValue = false;

 protected:
  // Plays a named animation with its default play count; nothing without an armature.
  void PlayAnim(const char* animName) const;
  bool FlipX() const;
  void SetFlipX(bool flip) const;

  engine::Ref<engine::Transform> m_transform;
  std::string m_name;
  engine::Ref<engine::ArmatureComponent> m_UAC;
};

// The walker's armature: on its own object or below it.
engine::ArmatureComponent* FindArmature(engine::Transform* t);

}  // namespace Rindle::Map
