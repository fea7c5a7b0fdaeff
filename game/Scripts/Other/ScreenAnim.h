#pragma once
// A laboratory screen: a blinking picture (sprites 0 and 1) and then a row of still pictures
// (sprites 2 on), one step per touch; the step shown is kept in "index" (1 while it blinks).
#include "Scripts/Other/Prop.h"
#include "engine/routine/Coroutine.h"

namespace Rindle::Other {

class ScreenAnim : public Prop {
 public:
  explicit ScreenAnim(Component::BaseComponent* cpt);

  engine::Ref<Component::BaseComponent> target;
  // The picture shown; 0 stands for the blinking animation.
  int index = 0;
  bool isPlaying = false;
  engine::Coroutine iePlay;

  void SetSprite();
  void Play();
  engine::Coroutine IEPlay();
  void LoadedCompleted();
  // The screen's step, taken when the finger lands.
  void TouchUp();

 protected:
  void Wire() override;
  void OnDestroy() override;

 private:
  void Stop();
  void Show(int sprite);
};

}  // namespace Rindle::Other
