#pragma once
// The engine log: three levels, one global enable switch, and sinks that see every line.
// Error lines always reach the sinks (the trace file records them even when the console
// output is switched off).
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Console output switch; off silences info and warning lines on stderr.
  static void SetEnabled(bool enabled);
  static bool IsEnabled();

  // Adds a sink; returns an id for RemoveSink. Sinks run on the calling thread.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Removes every sink (a whole-process reset between tests; the run's trace re-adds its own).
  static void ClearSinks();
};

}  // namespace engine
