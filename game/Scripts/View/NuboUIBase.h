#pragma once
// Plain disposable base of interface helpers that are not scene behaviours.
#include "Scripts/Core/INuboUI.h"
#include "Scripts/Core/NuboTrackable.h"

namespace Rindle::View {

class NuboUIBase : public INuboUI, public NuboTrackable {
 public:
  bool disposing = false;

  void Init() override {}
  virtual void Dispose(bool disposing);
  void Dispose() { Dispose(true); }
};

}  // namespace Rindle::View
