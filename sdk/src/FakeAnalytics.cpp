/*
 * Records analytics events in place of a real service and answers the dependency check with a
 * preset status. Each LogEvent goes two ways: to the call log, and as an AnalyticsRecord to the
 * recorder. The recorder keeps a bounded list, appends a JSON line to a file if one is set, and
 * passes the record to an optional mirror.
 */
#include "sdk/FakeAnalytics.h"

#include <fstream>

#include "engine/log/Log.h"

namespace sdk {

template <>
std::shared_ptr<IAnalytics> MakeDefault<IAnalytics>() {
  return std::make_shared<FakeAnalytics>();
}

const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    default: return "UnavailableOther";
  }
}

std::string AnalyticsRecord::ToJsonLine() const {
  nlohmann::ordered_json j;
  j["t"] = time;
  j["source"] = source;
  j["event"] = name;
  // An event without a parameter gets neither "param" nor "value".
  if (parameterName) {
    j["param"] = *parameterName;
    // A typed value wins over the float field: a record with typed value true and float 0 is
    // written as true. Records made by FakeAnalytics carry only the float.
    if (typedValue.is_null())
      j["value"] = value;
    else
      j["value"] = typedValue;
  }
  // Event names are Chinese phrases: keep them readable, and never fail on a bad byte.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void EventRecorder::Add(AnalyticsRecord record) {
  std::function<void(const AnalyticsRecord&)> mirror;
  {
    std::lock_guard lock(m_mutex);
    // After one failed open the file is left alone, so the warning appears once rather than per
    // event. Records still reach memory and the mirror.
    if (!m_file.empty() && !m_fileFailed) {
      // Opened for each record, so a line is on its way to disk before Add returns. Append mode
      // keeps what the file already holds.
      std::ofstream out(m_file, std::ios::app | std::ios::binary);
      if (out) {
        out << record.ToJsonLine() << '\n';
      } else {
        m_fileFailed = true;
        engine::Log::Warning("analytics: cannot append to " + m_file.string());
      }
    }
    m_records.push_back(record);
    if (m_records.size() > kMaxRecords) m_records.pop_front();
    mirror = m_mirror;
  }
  // Called without the lock, so a mirror may use the recorder itself.
  if (mirror) mirror(record);
}

std::vector<AnalyticsRecord> EventRecorder::Records() const {
  std::lock_guard lock(m_mutex);
  return {m_records.begin(), m_records.end()};
}

std::vector<std::string> EventRecorder::Names() const {
  std::lock_guard lock(m_mutex);
  std::vector<std::string> names;
  for (const auto& r : m_records) names.push_back(r.name);
  return names;
}

// Empties the list in memory only; lines already in the output file stay.
void EventRecorder::Clear() {
  std::lock_guard lock(m_mutex);
  m_records.clear();
}

void EventRecorder::SetOutputFile(std::filesystem::path path) {
  std::lock_guard lock(m_mutex);
  m_file = std::move(path);
  // A new path gets a fresh try even if the last one failed. An empty path turns file output off.
  m_fileFailed = false;
}

void EventRecorder::SetMirror(std::function<void(const AnalyticsRecord&)> mirror) {
  std::lock_guard lock(m_mutex);
  m_mirror = std::move(mirror);
}

FakeAnalytics::FakeAnalytics() = default;
// Pending dependency answers use `this`, so they are dropped, or finished, before the members go.
FakeAnalytics::~FakeAnalytics() { m_thread.Stop(); }

void FakeAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onResult) {
  m_log.Record("CheckAndFixDependenciesAsync");
  DependencyStatus status;
  double delay;
  {
    std::lock_guard lock(m_mutex);
    // Status and delay are copied at the call, so SetDependencyResult affects later checks, not
    // one already waiting.
    status = m_status;
    delay = m_delay;
  }
  Post(
      [this, status, onResult = std::move(onResult)] {
        m_log.Record("OnDependencyStatus", {{"status", ToString(status)}}, true);
        if (onResult) onResult(status);
      },
      delay);
}

void FakeAnalytics::LogEvent(const std::string& name) {
  m_log.Record("LogEvent", {{"name", name}});
  AnalyticsRecord r;
  r.name = name;
  r.time = SdkClockSeconds();
  m_recorder.Add(std::move(r));
}

void FakeAnalytics::LogEvent(const std::string& name, const std::string& parameterName, float value) {
  m_log.Record("LogEvent", {{"name", name}, {"param", parameterName}, {"value", value}});
  AnalyticsRecord r;
  r.name = name;
  r.parameterName = parameterName;
  r.value = value;
  r.time = SdkClockSeconds();
  m_recorder.Add(std::move(r));
}

bool FakeAnalytics::IsLinked() const {
  std::lock_guard lock(m_mutex);
  return m_linked;
}

void FakeAnalytics::SetDependencyResult(DependencyStatus status, double delaySeconds) {
  std::lock_guard lock(m_mutex);
  m_status = status;
  m_delay = delaySeconds;
}

void FakeAnalytics::SetLinked(bool linked) {
  std::lock_guard lock(m_mutex);
  m_linked = linked;
}

}  // namespace sdk
