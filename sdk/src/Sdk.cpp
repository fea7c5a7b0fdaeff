/*
 * Shutdown takes the engine hooks out before ResetAll drops the providers, dialogs, trace hook and
 * device, so the hooks go while those still stand.
 */
#include "sdk/Sdk.h"

namespace sdk {

void ResetAll() {
  Provider<IMobileAds>::Reset();
  Provider<IConsent>::Reset();
  Provider<IAnalytics>::Reset();
  Provider<IAlertPlugin>::Reset();
  Provider<IUtilsPlugin>::Reset();
  Provider<IAppManagerPlugin>::Reset();
  Provider<IAppAnalyticsPlugin>::Reset();
  Provider<IAdExtPlugin>::Reset();
  Provider<IUrlOpener>::Reset();
  Dialogs::Reset();
  SetTraceHook(nullptr);
  ClearDevice();
}

void Shutdown() {
  RemoveEngineHooks();
  ResetAll();
}

}  // namespace sdk
