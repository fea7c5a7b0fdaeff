#pragma once
// The stars of the art room's lantern: every particle system and authored tween under the
// lantern, switched on and off together by the lantern's taps. It starts off, whatever its
// systems do on their own at load, and ends with the next scene change.
#include <vector>

#include "Scripts/Other/Prop.h"

namespace engine {
class AuthoredTween;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace Rindle::Other {

class ArtStarEffct : public Prop {
 public:
  explicit ArtStarEffct(engine::Transform* transform);

  engine::Ref<engine::Transform> transform;
  std::vector<engine::Ref<engine::AuthoredTween>> tweens;
  std::vector<engine::Ref<engine::ParticleSystem>> effcts;

  bool IsPlaying() const { return m_playing; }
  void Play();
  void Pause();
  void OnClick();

 protected:
  void Wire() override;
  void OnDestroy() override;

 private:
  bool m_playing = false;
};

}  // namespace Rindle::Other
