#pragma once
// A hanging lantern that swings once per tap (2 s, ending exactly upright).
#include "Scripts/Other/Prop.h"
#include "engine/tween/Tween.h"

namespace Rindle::Other {

class Lantern : public Prop {
 public:
  explicit Lantern(Component::BaseComponent* cpt);

  engine::Ref<Component::BaseComponent> target;
  bool isPlaying = false;
  engine::Sequence sequence;

  void Tap();

 protected:
  void Wire() override;
  void OnDestroy() override;
};

}  // namespace Rindle::Other
