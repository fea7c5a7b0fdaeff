#pragma once
// Wiring of the desktop stand-ins into the engine, for the application runner (after the
// platform services have started):
// - the engine platform's URL opener hands links to the current sdk URL opener;
// - every sdk record goes to the run's trace: analytics events (of the analytics SDK and of the
//   maker's analytics plugin) as {"kind":"analytics","event":NAME[,"param":P,"value":V]},
//   calls and answers of the ads SDK as {"kind":"ad","call"|"callback":NAME,"args":{...}},
//   everything else as {"kind":"sdk","sdk":SDK,"call"|"callback":NAME,"args":{...}}.
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/CallLog.h"

namespace sdk {

void InstallEngineHooks();
// Removes both hooks again.
void RemoveEngineHooks();

// The trace line for one record: {kind, payload} as described above.
std::pair<std::string, nlohmann::ordered_json> TraceLine(const SdkCall& call);

// Appends the analytics SDK fake's events to folder/analytics.jsonl; false when the current
// analytics SDK is not the desktop fake.
bool SetAnalyticsDataFolder(const std::string& folder);

}  // namespace sdk
