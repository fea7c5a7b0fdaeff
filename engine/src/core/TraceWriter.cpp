/*
 * Appends trace records to one process-wide file, as one JSON object per line stamped with frame,
 * unscaled time and type. Open must succeed first, since Write returns at once while there is no
 * file.
 */
#include "engine/core/TraceWriter.h"

#include <cstdio>

#include "engine/core/FrameLoop.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
std::FILE* g_file = nullptr;
}

bool TraceWriter::Open(const std::string& path) {
  Close();
  g_file = std::fopen(path.c_str(), "wb");
  return g_file != nullptr;
}

void TraceWriter::Close() {
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
}

bool TraceWriter::IsOpen() { return g_file != nullptr; }

void TraceWriter::Write(std::string_view type, const nlohmann::ordered_json& fields) {
  if (!g_file) return;
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["frame"] = FrameLoop::frameCount();
  line["time"] = Time::unscaledTimeAsDouble();
  line["type"] = std::string(type);
  if (fields.is_object()) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      // Fields that share a name with a stamp are dropped, so a caller cannot overwrite it.
      if (it.key() != "frame" && it.key() != "time" && it.key() != "type") line[it.key()] = it.value();
    }
  }
  // Replacement for invalid UTF-8 so a stray byte in a log line cannot stop the trace.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), g_file);
  // Flushing per line keeps earlier lines in the file if the process dies.
  std::fflush(g_file);
}

}  // namespace engine
