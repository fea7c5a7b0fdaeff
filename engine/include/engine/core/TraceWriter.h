#pragma once
// The --trace file, as the kernel and game-side modules see it: one JSON object per line.
//   {"kind": "scene", "name": "Start", "mode": "single", "t": 0.2}
//   {"kind": "error", "message": "...", "t": 0.65}
// It writes through the platform trace (engine/log/Trace.h), which owns the file, stamps each
// line with the game time ("t") and records every error log line while open. The kernel writes
// scene changes ("scene"); other modules append their own kinds ("analytics", "ad", ...).
// Writing does nothing while no trace is open.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/log/Trace.h"

namespace engine {

class TraceWriter {
 public:
  static bool Open(const std::string& path) { return Trace::Open(path); }
  static void Close() { Trace::Close(); }
  static bool IsOpen() { return Trace::IsOpen(); }
  static void Write(std::string_view kind, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object()) {
    Trace::Write(kind, fields);
  }
};

}  // namespace engine
