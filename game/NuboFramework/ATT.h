#pragma once
// The tracking-authorisation step of the start-up sequence. This platform has nothing to ask,
// so the step completes at once.
#include <functional>

namespace NuboFWK {

class ATT {
 public:
  // Runs completeAction before returning (nothing when it is empty).
  static void OnReady(const std::function<void()>& completeAction);
};

}  // namespace NuboFWK

namespace NuboFWK::Utils {
using NuboFWK::ATT;
}  // namespace NuboFWK::Utils
