#include "sdk/EngineHooks.h"

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/log/Trace.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderDevice.h"
#include "engine/time/Time.h"
#include "sdk/FakeAnalytics.h"
#include "sdk/FakeMobileAds.h"
#include "sdk/UrlOpener.h"

namespace sdk {

namespace {
int s_adClockHook = 0;
}  // namespace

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
  // The stand-in's banner is 50 units tall at the density of a 1080-pixel-high screen. A
  // smaller screen gets a smaller density, as a device with such a screen has; otherwise the
  // banner would cover most of a small headless screen, or all of it.
  if (auto ads = std::dynamic_pointer_cast<FakeMobileAds>(MobileAds())) {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (w > 0 && h > 0) ads->SetScreen(static_cast<float>(w), static_cast<float>(h), 2.0f * static_cast<float>(h) / 1080.0f);
    // Headless runs go as fast as the machine allows: a full-screen ad timed in wall-clock
    // seconds would stay up for a machine-dependent stretch of game time. Game time makes the
    // runs repeatable.
    if (engine::Application::isHeadless() && s_adClockHook == 0) {
      ads->UseFrameClock([] { return engine::Time::unscaledTimeAsDouble(); });
      s_adClockHook = engine::FrameLoop::Register(engine::FramePhase::Update, 1000, [ads] { ads->Poll(); }, "sdk.ads.clock");
    }
  }
}

void RemoveEngineHooks() {
  if (s_adClockHook != 0) {
    engine::FrameLoop::Unregister(s_adClockHook);
    s_adClockHook = 0;
    if (auto ads = std::dynamic_pointer_cast<FakeMobileAds>(MobileAds())) ads->UseFrameClock(nullptr);
  }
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
