#pragma once
// A cliff edge: an object whose place point lands inside it slides to the nearest point of its
// edge lines (the "liner" children) and is then handed to the room's ground. It keeps no items
// and raises no events.
#include <vector>

#include "Scripts/Component/Container/ContainerComponent.h"

namespace engine {
class EdgeCollider2D;
}

namespace Rindle::Component::Container {

class EdgeContainer : public ContainerComponent {
 public:
  static constexpr float SlideTime = 0.6f;

  std::vector<engine::Ref<engine::EdgeCollider2D>> edges;
  bool limitType = false;
  bool isBounce = false;

  void Init() override;
  void Reset() override;
  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;
};

}  // namespace Rindle::Component::Container
