#pragma once
// Start-up and shut-down of the platform services in one place, for the application runner:
// the command line's --data-dir, --platform, --lang, --seed, --trace and --dump-prefs.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct ServiceOptions {
  std::optional<std::string> dataDir;   // --data-dir; default: Files::DefaultDataFolder()
  std::optional<std::string> platform;  // --platform android|ios
  std::optional<std::string> lang;      // --lang zh|en|<locale>
  std::optional<uint32_t> seed;         // --seed
  std::optional<std::string> trace;     // --trace OUT.jsonl
};

// Sets up the data folder, opens the preferences store there, applies the platform, language
// and seed, and opens the trace. False (with an error log naming the option) for a value that
// cannot be used; the services that could start stay started.
bool StartServices(const ServiceOptions& options);

// Stops the HTTP client (undelivered completions are dropped), writes the preferences as one
// JSON object to `dumpPrefsPath` when given, closes the store and the trace. False when the
// dump could not be written.
bool StopServices(const std::optional<std::string>& dumpPrefsPath = std::nullopt);

}  // namespace engine
