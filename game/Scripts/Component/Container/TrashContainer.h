#pragma once
// A bin: an object dropped into it is thrown away (a clone for good, anything else back to its
// first place after its respawn delay). It keeps no items and raises no events.
#include <vector>

#include "Scripts/Component/Container/ContainerComponent.h"

namespace Rindle::Component::Container {

class TrashContainer : public ContainerComponent {
 public:
  static constexpr const char* TrashSound = "5扔进垃圾桶";

  std::vector<Model::ComponentType> rejectTypes{Model::ComponentType::Human, Model::ComponentType::Animals,
                                                Model::ComponentType::Desk, Model::ComponentType::Cloths,
                                                Model::ComponentType::Accessory};
  float dis = 1.8f;

  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;
};

}  // namespace Rindle::Component::Container
