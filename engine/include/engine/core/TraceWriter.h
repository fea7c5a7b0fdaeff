#pragma once
// The --trace file: one JSON object per line, for black-box checks of a run.
//   {"frame": 12, "time": 0.2, "type": "scene", "name": "Start"}
//   {"frame": 40, "time": 0.65, "type": "error", "message": "..."}
// The kernel writes scene changes ("scene") and error logs ("error"); other modules append
// their own types ("analytics", "ad", ...). Writing does nothing while no file is open.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class TraceWriter {
 public:
  // Opens (truncates) the file; false when it cannot be written.
  static bool Open(const std::string& path);
  static void Close();
  static bool IsOpen();
  // Appends {"frame", "time", "type", ...fields} and flushes the line.
  static void Write(std::string_view type, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
};

}  // namespace engine
