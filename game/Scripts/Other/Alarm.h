#pragma once
// An alarm bell whose hammer shakes once per tap (1.2 s) while the bell rings. The hammer is a
// picture of its own (the object's sprite 1), on a child the prop makes; islong places it for
// the taller bell.
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Other/Prop.h"

namespace engine {
class GameObject;
}

namespace Rindle::Other {

class Alarm : public Prop {
 public:
  static constexpr const char* SoundName = "9上课铃";

  Alarm(Component::BaseComponent* component, bool islong);

  engine::Ref<Component::BaseComponent> m_Cpt;
  bool m_IsDone = true;
  engine::Ref<engine::GameObject> m_Obj;
  Manager::SoundManager::Item sound;

  void Tap();

 protected:
  void Wire() override;
  void OnDestroy() override;

 private:
  bool m_islong;
};

}  // namespace Rindle::Other
