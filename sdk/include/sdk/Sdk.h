#pragma once
// Everything the game reaches on the device side, in one include, and a reset for tests.
#include "sdk/AdExtPlugin.h"
#include "sdk/AlertPlugin.h"
#include "sdk/Analytics.h"
#include "sdk/AppManagerPlugin.h"
#include "sdk/CallLog.h"
#include "sdk/Consent.h"
#include "sdk/Device.h"
#include "sdk/Dialogs.h"
#include "sdk/EngineHooks.h"
#include "sdk/MobileAds.h"
#include "sdk/Script.h"
#include "sdk/UrlOpener.h"
#include "sdk/UtilsPlugin.h"

namespace sdk {

// Every provider back to a fresh desktop fake (built at next use), the dialog driver emptied,
// the trace hook removed and the device facts back to the engine platform's.
void ResetAll();

// For the end of the run, before main returns: every current stand-in is released (its
// thread stopped, answers not yet delivered dropped) and the engine hooks are removed, so no
// SDK thread outlives the engine's own statics.
void Shutdown();

}  // namespace sdk
