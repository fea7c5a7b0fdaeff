#pragma once
// Every fake records what the game called on it and what it answered, for tests and for the
// run's trace. Each fake owns a CallLog; the process-wide trace hook sees every record of
// every fake as it happens.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

struct SdkCall {
  std::string sdk;      // "ads", "consent", "analytics", "alert", "utils", "appmanager", ...
  std::string name;     // the operation, e.g. "LoadInterstitial", or the answer, e.g. "OnAdLoaded"
  nlohmann::ordered_json args = nlohmann::ordered_json::object();
  bool callback = false;  // true for an answer delivered to the game
  std::thread::id thread = std::this_thread::get_id();
  double time = 0.0;      // seconds of real time since the first record of the process

  nlohmann::ordered_json ToJson() const;  // {"sdk","call"|"callback","args","mainThread"?...}
};

// Keeps the latest kMaxCalls records (a long run must not grow without end).
class CallLog {
 public:
  static constexpr std::size_t kMaxCalls = 10000;

  explicit CallLog(std::string sdk) : m_sdk(std::move(sdk)) {}

  // Records and forwards to the trace hook (on the calling thread).
  void Record(std::string name, nlohmann::ordered_json args = nlohmann::ordered_json::object(),
              bool callback = false);

  std::vector<SdkCall> Snapshot() const;
  std::vector<std::string> Names() const;  // names in record order
  std::size_t Count(const std::string& name) const;
  void Clear();
  const std::string& sdk() const { return m_sdk; }

 private:
  std::string m_sdk;
  mutable std::mutex m_mutex;
  std::deque<SdkCall> m_calls;
};

// Process-wide observer of every record (the trace writer registers here). It runs on the
// thread that made the record, which is an SDK thread for callbacks: it must be thread-safe.
using TraceHook = std::function<void(const SdkCall&)>;
void SetTraceHook(TraceHook hook);

// Seconds of real time since the first use of the sdk clock (shared by all fakes).
double SdkClockSeconds();

}  // namespace sdk
