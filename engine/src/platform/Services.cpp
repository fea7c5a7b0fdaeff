/*
 * Brings the runtime services up from command-line style options and takes them down again.
 * StartServices keeps going after a failure and reports it in its result, so one bad option does
 * not leave the later services unopened. The data folder must be set before the preferences open,
 * because they are opened in the folder that Files reports; StopServices relies on the reverse,
 * reading the preferences before it closes them.
 */
#include "engine/platform/Services.h"

#include <fstream>

#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/net/Http.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/prefs/PlayerPrefs.h"

namespace engine {

bool StartServices(const ServiceOptions& options) {
  bool ok = true;
  if (options.trace && !Trace::Open(*options.trace)) ok = false;
  if (!Files::SetDataFolder(options.dataDir ? std::filesystem::path(*options.dataDir) : Files::DefaultDataFolder())) {
    ok = false;
  }
  if (!PlayerPrefs::Open(Files::dataFolder())) ok = false;
  if (options.platform) {
    if (auto p = Platform::ParsePlatform(*options.platform)) {
      Platform::SetPlatform(*p);
    } else {
      Log::Error("--platform: unknown platform \"" + *options.platform + "\" (android or ios)");
      ok = false;
    }
  }
  if (options.lang) {
    if (auto l = Platform::ParseLanguage(*options.lang)) {
      Platform::SetSystemLanguage(*l);
    } else {
      Log::Error("--lang: unknown language \"" + *options.lang + "\" (zh, en or a locale)");
      ok = false;
    }
  }
  // Without a seed option the generator is left as it is.
  if (options.seed) Random::InitState(*options.seed);
  return ok;
}

bool StopServices(const std::optional<std::string>& dumpPrefsPath) {
  Http::Shutdown();
  bool ok = true;
  if (dumpPrefsPath) {
    std::ofstream out(*dumpPrefsPath, std::ios::binary | std::ios::trunc);
    // The dump must come before PlayerPrefs::Close: a closed store answers from an empty memory
    // store. The replace handler turns invalid UTF-8 in a value into a replacement character where
    // dump would otherwise throw.
    out << PlayerPrefs::DumpJson().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // Closing first flushes the buffer, so a write that fails late still shows in the stream state
    // tested next.
    out.close();
    if (!out) {
      Log::Error("--dump-prefs: cannot write " + *dumpPrefsPath);
      ok = false;
    }
  }
  PlayerPrefs::Close();
  Trace::Close();
  return ok;
}

}  // namespace engine
