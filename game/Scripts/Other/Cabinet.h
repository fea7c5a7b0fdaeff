#pragma once
// A door or drawer that opens and closes at each tap and keeps its state in "mcss". When the
// object is a container, what lies inside shows only while it is open and it accepts drops only
// then. The stored state is applied when the loading panel hides, once the room's objects have
// their pictures.
#include "Scripts/Component/Container/ContainerComponent.h"
#include "Scripts/Other/Prop.h"

namespace Rindle::Other {

class Cabinet : public Prop {
 public:
  explicit Cabinet(Component::BaseComponent* component);

  engine::Ref<Component::BaseComponent> m_Component;
  bool m_SwitchState = false;
  engine::Vector3 center;
  engine::Ref<Component::Container::ContainerComponent> container;

  void LoadFinish();
  void Switch();
  void Tap();

 protected:
  void Wire() override;
  void OnDestroy() override;

 private:
  void ApplyContainerState();
  bool m_loaded = false;
};

}  // namespace Rindle::Other
