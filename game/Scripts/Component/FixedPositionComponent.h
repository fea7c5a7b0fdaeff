#pragma once
// An object that always returns to its fixed place when dropped, unless a desk that allows its
// kind takes it.
#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"

namespace Rindle::Component {

class FixedPositionComponent : public BaseComponent, public IDragKind {
 public:
  engine::Vector3 fixedPosition{0, 0, 0};

  void Init() override;
  void Sorting() override;
  void Dispose(bool des) override { DragDrop::Base_Dispose(*this, des); }
  void GetData() override;
  void Reset() override;
  void TouchUp() override;
};

}  // namespace Rindle::Component
