#pragma once
// The desktop stand-in of the analytics SDK: a recording sink. Every event is kept in memory,
// appended as one JSON line to the output file when one is set, and passed to the mirror hook
// (the trace). The dependency check answers with the scripted status on its own thread.
#include <memory>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/Analytics.h"
#include "sdk/CallLog.h"
#include "sdk/CallbackThread.h"

namespace sdk {

struct AnalyticsRecord {
  std::string name;
  std::optional<std::string> parameterName;  // set for the one-parameter form
  float value = 0.0f;
  // The maker's analytics plugin passes text, int, double and bool values too; null otherwise.
  nlohmann::ordered_json typedValue;
  double time = 0.0;  // SdkClockSeconds() when logged
  std::string source = "analytics";  // which sink logged it (the maker's plugin reuses the recorder)
  std::string ToJsonLine() const;
};

// The in-memory, file and mirror sink; thread-safe. Memory keeps the latest kMaxRecords.
class EventRecorder {
 public:
  static constexpr std::size_t kMaxRecords = 10000;

  void Add(AnalyticsRecord record);
  std::vector<AnalyticsRecord> Records() const;
  std::vector<std::string> Names() const;
  void Clear();
  // Appends each later record as one JSON line. An empty path stops file output. The folder
  // must exist; a file that cannot be opened is logged once and skipped.
  void SetOutputFile(std::filesystem::path path);
  void SetMirror(std::function<void(const AnalyticsRecord&)> mirror);  // runs on the logging thread

 private:
  mutable std::mutex m_mutex;
  std::deque<AnalyticsRecord> m_records;
  std::filesystem::path m_file;
  bool m_fileFailed = false;
  std::function<void(const AnalyticsRecord&)> m_mirror;
};

class FakeAnalytics : public IAnalytics, public std::enable_shared_from_this<FakeAnalytics> {
 public:
  // The name of the file that SetDataFolder writes.
  static constexpr const char* kFileName = "analytics.jsonl";

  FakeAnalytics();
  ~FakeAnalytics() override;

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onResult) override;
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::string& parameterName, float value) override;
  bool IsLinked() const override;

  // --- scripting ---
  void SetDependencyResult(DependencyStatus status, double delaySeconds = 0.02);
  void SetLinked(bool linked);
  // Output goes to folder / kFileName.
  void SetDataFolder(const std::filesystem::path& folder) { m_recorder.SetOutputFile(folder / kFileName); }

  EventRecorder& recorder() { return m_recorder; }
  const EventRecorder& recorder() const { return m_recorder; }
  const CallLog& calls() const { return m_log; }
  CallLog& calls() { return m_log; }
  CallbackThread& thread() { return m_thread; }
  bool WaitIdle(double timeoutSeconds = 2.0) { return m_thread.WaitIdle(timeoutSeconds); }

 private:
  // Every answer goes through here: it keeps the fake alive while it runs.
  CallbackThread::TaskId Post(CallbackThread::Task task, double delaySeconds = 0.0) {
    return m_thread.Post(Guarded(this, std::move(task)), delaySeconds);
  }

  CallLog m_log{"analytics"};
  EventRecorder m_recorder;
  mutable std::mutex m_mutex;
  DependencyStatus m_status = DependencyStatus::Available;
  double m_delay = 0.02;
  bool m_linked = true;
  CallbackThread m_thread{"analytics-task"};  // last: stops first
};

}  // namespace sdk
