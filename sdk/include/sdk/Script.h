#pragma once
// Scripting the current desktop stand-ins from one JSON object, for runs of the executable
// (an input script, an end-to-end test). Every part is optional:
//
// {
//   "ads": {
//     "initDelay": 0.05, "autoClose": 1.0,
//     "load": {"fill": true, "delay": 0.05, "hold": false, "error": "No fill."},   // default
//     "units": {"<ad unit id>": {"load": {...}, "show": {"failToShow": false, "error": "...",
//               "earnReward": true, "rewardAfter": 0.5}}},
//     "queue": {"<ad unit id>": [{...load...}, ...]}                                 // one-shots
//   },
//   "consent": {"delay": 0.02, "updateError": "text", "status": "NotRequired",
//               "privacy": "NotRequired", "formError": "text", "stored": "Obtained"},
//   "analytics": {"dependency": "Available", "delay": 0.02},
//   "dialogs": {"defaultDelay": 0.5, "answers": [1, "是", {"button": 0, "delay": 0.2}]},
//   "appManager": {"parentVerify": true, "parentVerifyDelay": 0.05, "needLogin": false}
// }
//
// The whole object is checked first: on any error (logged with its path) nothing is applied.
// A part whose current implementation is not the desktop fake is skipped with a warning.
#include <string>

#include <nlohmann/json.hpp>

namespace sdk {

bool ApplyScript(const nlohmann::json& script, std::string* error = nullptr);

}  // namespace sdk
