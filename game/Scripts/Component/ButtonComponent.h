#pragma once
// An object that reports a tap: any touch that began on it (and not over the interface) raises
// onClick when it ends, wherever the finger is by then.
#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"

namespace Rindle::Component {

class ButtonComponent : public BaseComponent, public IDragKind {
 public:
  NuboEvent<> onClick;

  void Init() override;
  void Reset() override;
  void TouchUp_Check(Manager::VTouchInfo* info) override;
  // The base's step, then every onClick listener goes.
  void RemoveEvent() override;
};

}  // namespace Rindle::Component
