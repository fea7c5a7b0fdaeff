/*
 * Sends events through two stored functions that the first logging call sets up. The outcome is
 * remembered either way, so an unlinked SDK is not asked again until Reset.
 */
#include "NuboFramework/AnalyticsTool.h"

#include "sdk/Analytics.h"

void AnalyticsTool::Init() {
  if (!sdk::Analytics()->IsLinked()) {
    available = false;
    return;
  }
  logEvent = [](const std::string& name) { sdk::Analytics()->LogEvent(name); };
  logEventTime = [](const std::string& name, const std::string& parameter, float value) {
    sdk::Analytics()->LogEvent(name, parameter, value);
  };
  available = true;
}

void AnalyticsTool::LogEvent(const std::string& evtName) {
  // has_value tells "not looked up" from "absent"; testing the value alone would repeat Init at
  // each call without the SDK.
  if (!available.has_value()) Init();
  if (*available && logEvent) logEvent(evtName);
}

void AnalyticsTool::LogDuration(const std::string& evtName, float duration) {
  if (!available.has_value()) Init();
  if (*available && logEventTime) logEventTime(evtName, "time", duration);
}

void AnalyticsTool::Reset() {
  logEvent = nullptr;
  logEventTime = nullptr;
  available.reset();
}
