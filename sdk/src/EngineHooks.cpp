#include "sdk/EngineHooks.h"

#include "engine/log/Trace.h"
#include "engine/platform/Platform.h"
#include "sdk/FakeAnalytics.h"
#include "sdk/UrlOpener.h"

namespace sdk {

std::pair<std::string, nlohmann::ordered_json> TraceLine(const SdkCall& call) {
  const bool isEvent = (call.sdk == "analytics" && call.name == "LogEvent") ||
                       (call.sdk == "appanalytics" && call.name == "logEvent");
  nlohmann::ordered_json payload;
  if (isEvent) {
    payload["event"] = call.args.value("name", "");
    if (call.args.contains("param")) {
      payload["param"] = call.args["param"];
      payload["value"] = call.args["value"];
    } else if (call.args.contains("property")) {
      payload["param"] = call.args["property"];
      payload["value"] = call.args["value"];
    }
    if (call.sdk != "analytics") payload["source"] = call.sdk;
    return {"analytics", payload};
  }
  std::string kind = call.sdk == "ads" ? "ad" : "sdk";
  if (kind == "sdk") payload["sdk"] = call.sdk;
  payload[call.callback ? "callback" : "call"] = call.name;
  if (!call.args.empty()) payload["args"] = call.args;
  return {kind, payload};
}

void InstallEngineHooks() {
  engine::Platform::SetOpenURLHandler([](const std::string& url) { UrlOpener()->OpenURL(url); });
  SetTraceHook([](const SdkCall& call) {
    if (!engine::Trace::IsOpen()) return;
    auto [kind, payload] = TraceLine(call);
    engine::Trace::Write(kind, payload);
  });
}

void RemoveEngineHooks() {
  engine::Platform::SetOpenURLHandler(nullptr);
  SetTraceHook(nullptr);
}

bool SetAnalyticsDataFolder(const std::string& folder) {
  auto fake = std::dynamic_pointer_cast<FakeAnalytics>(Analytics());
  if (!fake) return false;
  fake->SetDataFolder(folder);
  return true;
}

}  // namespace sdk
