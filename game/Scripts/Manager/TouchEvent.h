#pragma once
// The touch manager's events: listeners receive the finger's record itself and may write into it.
#include "Scripts/Core/NuboEvent.h"
#include "Scripts/Manager/VTouch.h"

namespace Rindle::Manager {

class TouchEvent : public NuboEvent<VTouchInfo*> {};

}  // namespace Rindle::Manager
