#pragma once
// A slide: a character let go on it rides the path animation of the child "GameObject" (one
// rider at a time) and at the path's end stands on the ground; the path object goes back to its
// start for the next ride.
#include "Scripts/Component/Container/ContainerComponent.h"

namespace engine {
class TweenPath;
}

namespace Rindle::Component::Container {

class SlideContainer : public ContainerComponent {
 public:
  static constexpr const char* Sound = "1滑梯滑下";

  engine::Ref<engine::TweenPath> tweenPath;
  engine::Ref<BaseComponent> curCharacter;

  void Init() override;
  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;
  // End of the ride.
  void AniOver();
};

}  // namespace Rindle::Component::Container
