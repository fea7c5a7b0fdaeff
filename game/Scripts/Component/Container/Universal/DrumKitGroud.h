#pragma once
// The music room's drum kit: an object dropped on it starts the drum sound (stopping the one
// before) and shows the instrument effect. It enters the object in the container's Items, so
// that the container's come-out effects run when the object is taken off again.
#include "Scripts/Component/Container/Universal/BaseInEffect.h"

namespace Rindle::Unit {
class MusicRoom;
}

namespace Rindle::Component::Container::Universal {

// The music room's unit, where the drum sound is kept; none outside the music room.
Unit::MusicRoom* FindMusicRoom();

class DrumKitGroud : public BaseInEffect {
 public:
  static constexpr const char* Sound = "5架子鼓";
  static constexpr const char* Effect = "其他的乐器的特效";
  explicit DrumKitGroud(UniversalContainer* container);
  Unit::MusicRoom* unit = nullptr;
  void Invoke(BaseComponent* object) override;
};

}  // namespace Rindle::Component::Container::Universal
