/*
 * Calls the continuation directly, on the caller's thread.
 */
#include "NuboFramework/ATT.h"

namespace NuboFWK {

void ATT::OnReady(const std::function<void()>& completeAction) {
  if (completeAction) completeAction();
}

}  // namespace NuboFWK
