#pragma once
// Taking an object off the drum kit stops the drum sound.
#include "Scripts/Component/Container/Universal/BaseOutEffect.h"

namespace Rindle::Unit {
class MusicRoom;
}

namespace Rindle::Component::Container::Universal {

class DrumKitGroudOut : public BaseOutEffect {
 public:
  explicit DrumKitGroudOut(UniversalContainer* container);
  Unit::MusicRoom* unit = nullptr;
  void Invoke(BaseComponent* object) override;
};

}  // namespace Rindle::Component::Container::Universal
