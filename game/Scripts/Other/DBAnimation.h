#pragma once
// The room props' handle on an object drawn by an armature (disco ball, potted plants, Newton's
// cradle): play an animation, jump to a pose, change a slot's picture, and hear when an
// animation or one of its loops ends. What plays when is the room set-ups' business.
#include <string>

#include "Scripts/Core/NuboEvent.h"
#include "Scripts/Other/Prop.h"
#include "engine/animation/Armature.h"

namespace engine {
class ArmatureComponent;
}

namespace Rindle::Other {

class DBAnimation : public Prop {
 public:
  // Listeners get the runtime's event record (its animation state names the animation).
  class DBEvent : public NuboEvent<const engine::EventObject&> {};

  explicit DBAnimation(Component::BaseComponent* bct);

  engine::Ref<Component::BaseComponent> m_Bct;
  engine::Ref<engine::ArmatureComponent> m_UAC;
  DBEvent onCompleted;
  DBEvent loopCompleted;

  // playTimes: 1 once, -1 the count stored with the animation.
  void Play(const std::string& animationName, int playTimes);
  void GoToTime(const std::string& animationName, float time);
  void GoToFrame(const std::string& animationName, unsigned frame);
  void ChangeSkin(const std::string& slotName, int index);
  void ChangeSkin(const std::string& slotName, const std::string& tuxName);
  bool IsPlaying() const;

 protected:
  void Wire() override;
  void OnDestroy() override;
};

}  // namespace Rindle::Other
