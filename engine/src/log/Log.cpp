/*
 * Sends each message to stderr and to the registered sinks. The enabled switch silences only the
 * stderr output below error level; sinks receive messages regardless.
 */
#include "engine/log/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {
struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
};
LogState& State() {
  // Built on first call, so logging also works from other static initialisers.
  static LogState s;
  return s;
}
std::atomic<bool> g_enabled{true};
}  // namespace

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

void Log::Write(LogLevel level, std::string_view message) {
  if (g_enabled.load() || level == LogLevel::Error) {
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
  }
  std::vector<Sink> sinks;
  {
    std::lock_guard lock(State().mutex);
    // The sinks are copied and called after the lock is released, so a sink may log or remove
    // itself without deadlock. A sink removed on another thread meanwhile can still get this
    // message.
    for (auto& [id, s] : State().sinks) sinks.push_back(s);
  }
  for (auto& s : sinks) s(level, message);
}

void Log::SetEnabled(bool enabled) { g_enabled.store(enabled); }
bool Log::IsEnabled() { return g_enabled.load(); }

int Log::AddSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  int id = State().nextId++;
  State().sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  auto& v = State().sinks;
  std::erase_if(v, [id](const auto& p) { return p.first == id; });
}

void Log::ClearSinks() {
  std::lock_guard lock(State().mutex);
  State().sinks.clear();
}

}  // namespace engine
