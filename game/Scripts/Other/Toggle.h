#pragma once
// One of a group of tools of which the chosen one bobs up and down (spray cans, chalks, the
// eraser). The set-up that owns the group sets IsActive true on the member the child touched
// and false on all others. The rest height is kept in "spos", so a tool that was carried about
// comes back to where it rests. A tool that the child carries does not bob while carried, and
// rests where it was put: once its placement after the drop has ended it bobs there if it is
// still the chosen one, and deselecting it never sends it back to where it lay before.
#include <string>

#include "Scripts/Other/Prop.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace Rindle::Other {

class Toggle : public Prop {
 public:
  // The highest bob of any group (the spray cans'); the offset is set after construction.
  static constexpr float kMaxBob = 0.5f;

  explicit Toggle(Component::BaseComponent* cpt);

  engine::Ref<Component::BaseComponent> target;
  // How far above its rest height the active tool bobs.
  engine::Vector3 offset{0, 0.15f, 0};
  engine::Vector3 startPos;

  bool IsActive() const { return _active; }
  void SetIsActive(bool value);
  std::string ToString() const;

 protected:
  void Wire() override;
  void OnDestroy() override;

 private:
  // The rest position becomes the object's current place (after it was carried).
  void TakeRestHere();
  void Bob();
  // After a carry: bob (when still chosen) once the placement of the drop has ended.
  void BobWhenPlaced();
  void Carried();
  bool _active = false;
  bool m_moved = false;
  bool m_pendingBob = false;
  engine::Tween m_bob;
};

}  // namespace Rindle::Other
