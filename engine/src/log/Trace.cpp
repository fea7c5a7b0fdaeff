/*
 * Writes a trace file with one JSON object per line. While it is open, a log sink copies error
 * messages into it as "error" entries. File, sink id and clock share one mutex, which is not held
 * while calling into the log or the clock.
 */
#include "engine/log/Trace.h"

#include <cstdio>
#include <mutex>

#include "engine/log/Log.h"

namespace engine {
namespace {

struct TraceState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  int sinkId = 0;
  std::function<double()> clock;
};

TraceState& State() {
  static TraceState s;
  return s;
}

}  // namespace

bool Trace::Open(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    Log::Error("Trace: cannot create " + path);
    return false;
  }
  // The old trace is closed only once the new file is open, so a failed open leaves it running.
  Close();
  int sink = Log::AddSink([](LogLevel level, std::string_view message) {
    if (level == LogLevel::Error) Write("error", {{"message", std::string(message)}});
  });
  std::lock_guard lock(State().mutex);
  State().file = f;
  State().sinkId = sink;
  return true;
}

void Trace::Close() {
  int sink = 0;
  {
    std::lock_guard lock(State().mutex);
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
    sink = State().sinkId;
    State().sinkId = 0;
  }
  if (sink) Log::RemoveSink(sink);
}

bool Trace::IsOpen() {
  std::lock_guard lock(State().mutex);
  return State().file != nullptr;
}

void Trace::SetClock(std::function<double()> clock) {
  std::lock_guard lock(State().mutex);
  State().clock = std::move(clock);
}

void Trace::Write(std::string_view kind, const nlohmann::ordered_json& payload) {
  std::function<double()> clock;
  {
    std::lock_guard lock(State().mutex);
    if (!State().file) return;
    clock = State().clock;
  }
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["kind"] = std::string(kind);
  // The clock runs unlocked, so it may log or trace itself.
  if (clock) line["t"] = clock();
  if (payload.is_object()) {
    for (auto it = payload.begin(); it != payload.end(); ++it) {
      // A payload field cannot replace the entry's own kind.
      if (it.key() != "kind") line[it.key()] = it.value();
    }
  } else if (!payload.is_null()) {
    line["value"] = payload;
  }
  // Invalid UTF-8 in a message must not throw out of a log call.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  text += '\n';
  std::lock_guard lock(State().mutex);
  // Close may have run while the line was being built, so the file is checked again.
  if (!State().file) return;
  std::fwrite(text.data(), 1, text.size(), State().file);
  // Flushing each line keeps it if the program crashes later.
  std::fflush(State().file);
}

}  // namespace engine
