#pragma once
// The black-box trace (--trace OUT.jsonl): one JSON object per line, written in call order from
// any thread and flushed at once, so a run that dies still leaves every line it wrote.
// A line is {"kind": KIND, ...fields}: the fields of an object payload are merged after "kind";
// any other payload is stored under "value". While a trace is open, every error log line is
// written as {"kind":"error","message":...}.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Trace {
 public:
  // Starts a new trace file (truncating an old one). False, with an error log, when it cannot be
  // created; a trace that was open stays open then.
  static bool Open(const std::string& path);
  static void Close();
  static bool IsOpen();
  // Appends one line; does nothing while no trace is open.
  static void Write(std::string_view kind, const nlohmann::ordered_json& payload = nlohmann::ordered_json::object());
  // Optional stamp added as "t" to every line (e.g. the game time); set by the frame loop.
  static void SetClock(std::function<double()> clock);
};

}  // namespace engine
