/*
 * Keeps a bounded, time-stamped history of SDK calls and callbacks for each log, and hands every
 * new entry to one process-wide hook. Record appends under the log's own mutex, then copies the
 * hook under the slot's mutex and runs it with neither held. The read methods see just what is
 * left in the history.
 */
#include "sdk/CallLog.h"

#include <chrono>


namespace sdk {
namespace {
// Never destroyed: an SDK thread may still record while the process exits.
struct HookSlot {
  std::mutex mutex;
  TraceHook hook;
};
HookSlot& Slot() {
  static auto* slot = new HookSlot();
  return *slot;
}
}  // namespace

// The clock starts at the first call in the process, so times from different logs can be compared.
double SdkClockSeconds() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

nlohmann::ordered_json SdkCall::ToJson() const {
  nlohmann::ordered_json j;
  j["sdk"] = sdk;
  j[callback ? "callback" : "call"] = name;
  if (!args.empty()) j["args"] = args;
  j["t"] = time;
  return j;
}

void CallLog::Record(std::string name, nlohmann::ordered_json args, bool callback) {
  SdkCall call;
  call.sdk = m_sdk;
  call.name = std::move(name);
  call.args = std::move(args);
  call.callback = callback;
  call.time = SdkClockSeconds();
  {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(call);
    if (m_calls.size() > kMaxCalls) m_calls.pop_front();
  }
  TraceHook hook;
  {
    std::lock_guard lock(Slot().mutex);
    hook = Slot().hook;
  }
  // The copy runs outside both locks, so a hook may read this log or replace itself. A hook
  // replaced meanwhile can still get this entry.
  if (hook) hook(call);
}

std::vector<SdkCall> CallLog::Snapshot() const {
  std::lock_guard lock(m_mutex);
  return {m_calls.begin(), m_calls.end()};
}

std::vector<std::string> CallLog::Names() const {
  std::lock_guard lock(m_mutex);
  std::vector<std::string> names;
  names.reserve(m_calls.size());
  for (const auto& c : m_calls) names.push_back(c.name);
  return names;
}

std::size_t CallLog::Count(const std::string& name) const {
  std::lock_guard lock(m_mutex);
  std::size_t n = 0;
  for (const auto& c : m_calls)
    if (c.name == name) ++n;
  return n;
}

void CallLog::Clear() {
  std::lock_guard lock(m_mutex);
  m_calls.clear();
}

void SetTraceHook(TraceHook hook) {
  std::lock_guard lock(Slot().mutex);
  Slot().hook = std::move(hook);
}

}  // namespace sdk
