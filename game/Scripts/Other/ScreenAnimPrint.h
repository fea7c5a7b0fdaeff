#pragma once
// A light screen of the laboratory whose child "mask" slides sideways (to local x 2.1 in 1 s)
// when it is switched on and snaps back when it is switched off; each tap switches it and keeps
// the state in "ss". The stored state shows from the next tap on: until then the mask stays
// where the template put it.
#include "Scripts/Other/Prop.h"
#include "engine/tween/Tween.h"

namespace Rindle::Other {

class ScreenAnimPrint : public Prop {
 public:
  explicit ScreenAnimPrint(Component::BaseComponent* cpt);

  engine::Ref<Component::BaseComponent> target;
  engine::Ref<engine::Transform> mask;
  engine::Tween tweener;
  bool switchState = false;

  void Play();
  void Tap();

 protected:
  void Wire() override;
  void OnDestroy() override {}
};

}  // namespace Rindle::Other
