#pragma once
// The classroom's pen pot: a pen put in stands on the pot's bottom, inside its width, showing its
// second picture.
#include "Scripts/Component/Container/CommonContainer.h"
#include "Scripts/Other/Prop.h"

namespace Rindle::Other {

class BrushPot : public Prop {
 public:
  explicit BrushPot(Component::Container::CommonContainer* container);

  engine::Ref<Component::Container::CommonContainer> m_Container;
  engine::Ref<engine::Transform> transform;
  float minX = 0, maxX = 0, y = 0;

  void ComeIn(Component::BaseComponent* bct);

 protected:
  void Wire() override;
  void OnDestroy() override;
};

}  // namespace Rindle::Other
