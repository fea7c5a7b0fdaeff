#pragma once
// A static analytics logger that looks the analytics SDK's logging up once, at first use,
// and does nothing in a build without it.
#include <functional>
#include <optional>
#include <string>

class AnalyticsTool {
 public:
  // The SDK's one-text event method and its (text, text, float) form, when present.
  static inline std::function<void(const std::string&)> logEvent;
  static inline std::function<void(const std::string&, const std::string&, float)> logEventTime;
  // Not looked up yet / SDK present / SDK absent.
  static inline std::optional<bool> available;

  static void Init();
  static void LogEvent(const std::string& evtName);
  static void LogDuration(const std::string& evtName, float duration);
  // Tests: forget the lookup.
  static void Reset();
};
