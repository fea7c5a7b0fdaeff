/*
 * Logs the call and marks the object disposed, whichever flag is passed.
 */
#include "Scripts/View/NuboUIBase.h"

#include "Scripts/Core/NuboConsole.h"

namespace Rindle::View {

void NuboUIBase::Dispose(bool value) {
  (void)value;
  NuboConsole::Log("UIBase");
  disposing = true;
}

}  // namespace Rindle::View
