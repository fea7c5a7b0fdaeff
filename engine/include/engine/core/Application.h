#pragma once
// The running application: its options (from the command line), quit, and the runner that
// main uses. Modules that own a device or a file attach to the runner through the hooks here
// instead of main knowing them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/InputScript.h"

namespace engine {

struct AppOptions {
  bool headless = false;
  std::string dataDir;                 // "" = $XDG_DATA_HOME/schooltown (resolved by the io module)
  std::optional<std::int64_t> frames;  // stop after N frames
  std::optional<double> seconds;       // stop after S seconds of game time
  std::string inputScriptPath;
  std::string screenshotPath;
  std::string dumpPrefsPath;
  std::string tracePath;
  std::string lang;                    // "" = from the locale, else "zh" or "en"
  std::string platform = "android";    // "android" or "ios"
  std::optional<std::uint32_t> seed;
  int width = 1920;
  int height = 1080;
  bool help = false;
};

enum class ParseResult { Ok, Help, Error };

// Parses argv[1..] (both "--opt value" and "--opt=value"). On Error, `error` says what is wrong.
ParseResult ParseCommandLine(const std::vector<std::string>& args, AppOptions& options, std::string& error);
const char* UsageText();

class Application {
 public:
  // True while the frame loop runs (between the runner's start and its end; tests that drive
  // FrameLoop themselves may set it).
  static bool isPlaying();
  static void SetPlaying(bool playing);
  // Asks the runner to stop after the current frame.
  static void Quit();
  static bool quitRequested();

  static const AppOptions& options();
  static void SetOptions(AppOptions options);
  static bool isHeadless() { return options().headless; }
  // The parsed --input script, or nullptr when none was given.
  static const InputScript* inputScript();
  static void SetInputScript(std::optional<InputScript> script);

  // Start-up and shut-down hooks (window, audio device, stores...). Init hooks run after the
  // options are known and before the start-up scene loads, in registration order; a false
  // result stops the start with exit code 1. Shutdown hooks run in reverse order.
  using InitHook = std::function<bool(const AppOptions&)>;
  using ShutdownHook = std::function<void()>;
  static void AddInitHook(InitHook hook);
  static void AddShutdownHook(ShutdownHook hook);
  // Run-once hooks for services that start with the game's first scene: they run after the
  // start-up scene has loaded (its creation and enable hooks have run) and before any of its
  // first-frame hooks, in registration order.
  using AfterSceneLoadHook = std::function<void()>;
  static void AddAfterFirstSceneLoadHook(AfterSceneLoadHook hook);

  // --screenshot: the render module installs the writer; the runner calls it after the last
  // frame. Returns false on failure (exit code 1).
  using FileWriter = std::function<bool(const std::string& path)>;
  static void SetScreenshotWriter(FileWriter writer);
  // --dump-prefs: written by the platform services at exit (StopServices); a writer set here
  // replaces that (tests, tools).
  static void SetPrefsDumper(FileWriter writer);

  // Delivers OnApplicationPause(paused) to every awake behaviour (the window or platform module
  // calls it when the app goes to the background and back).
  static void NotifyPause(bool paused);
  // Delivers OnApplicationQuit (the runner does this once after the last frame).
  static void NotifyQuit();

  // Wall-clock frame pacing for windowed runs (0 = unpaced).
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // Runs the whole application: parse the command line; take the assets folder from the
  // SCHOOLTOWN_ASSETS_DIR environment variable when set; start the platform services (data
  // folder, preferences, platform, language, seed, trace); run init hooks; load `startScene`;
  // loop until quit or the frame/second limit; deliver OnApplicationQuit; write the screenshot;
  // tear the world down; run shutdown hooks; stop the services (writing --dump-prefs).
  // Returns the exit code: 0 ok, 1 a failed start or output, 2 bad arguments or an unreadable
  // input script.
  static int Run(int argc, char** argv, const std::string& startScene = "Logo");

  // Destroys every object and scene at once, clears pending loads, the resource cache and the
  // behaviour lists, and resets Time and the routine scheduler; registered types and hooks
  // stay. For tests and the runner's end.
  static void ResetWorld();
};

}  // namespace engine
