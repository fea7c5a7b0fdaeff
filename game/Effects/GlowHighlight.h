#pragma once
// The class keeps the name the editor data uses; the file is named after what it is.
// Glow highlight placed on objects in the editor: its child "guang" grows in and spins while
// the object is shown, and shrinks away when it is hidden.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace NuboEffect {

class ShowSpecial : public engine::Behaviour {
 public:
  bool isInit = false;
  engine::Ref<engine::Transform> guang_Tf;
  engine::Tween scaleTween;
  engine::Tween rotateTween;

  void Init();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace NuboEffect
