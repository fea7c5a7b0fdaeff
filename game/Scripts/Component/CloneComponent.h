#pragma once
// A clone-marked object that is never destroyed when thrown away: it stays visible where it is,
// with its record marked not in use.
#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"

namespace Rindle::Component {

class CloneComponent : public BaseComponent, public IDragKind {
 public:
  void Dispose(bool des) override;
  void Init() override {
    BaseComponent::Init();
    DragDrop::Install();
  }
  void Sorting() override { DragDrop::Base_Sorting(*this); }
};

}  // namespace Rindle::Component
