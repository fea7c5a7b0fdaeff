#pragma once
// Shared set-up of the fuzz targets: quiet logs (a log line per refused input would make the
// run crawl) and an in-memory preferences store. Error lines go to the C stream, which is
// pointed at /dev/null; the sanitizers and libFuzzer write to the descriptor and to their own
// copy of the stream, so their reports still show.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace fuzz {

inline void Quiet() {
  static bool done = [] {
    engine::Log::SetEnabled(false);
    if (!std::getenv("SCHOOLTOWN_FUZZ_LOG"))
      if (FILE* sink = std::fopen("/dev/null", "w")) stderr = sink;
    engine::PlayerPrefs::OpenInMemory();
    return true;
  }();
  (void)done;
}

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzz
