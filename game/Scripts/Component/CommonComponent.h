#pragma once
// The ordinary draggable object: everything of the base, nothing more.
#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"

namespace Rindle::Component {

class CommonComponent : public BaseComponent {
 public:
  void Init() override {
    BaseComponent::Init();
    DragDrop::Install();
  }
  void LoadAssets() override { BaseComponent::LoadAssets(); }
};

}  // namespace Rindle::Component
