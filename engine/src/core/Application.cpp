#include "engine/core/Application.h"

#include <atomic>
#include <memory>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "World.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/log/Trace.h"
#include "engine/platform/Services.h"
#include "engine/log/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Platform.h"
#include "engine/routine/Coroutine.h"
#include "engine/time/Time.h"

namespace engine {

namespace detail {
void ClearSceneRequests();
void UnloadAllScenes();
}  // namespace detail

namespace {

struct AppState {
  bool playing = false;
  // Set from whichever thread asks to quit (a dialog's answer may arrive on a plugin thread).
  std::atomic<bool> quit{false};
  AppOptions options;
  std::optional<InputScript> script;
  std::vector<Application::InitHook> init;
  std::vector<Application::ShutdownHook> shutdown;
  std::vector<Application::AfterSceneLoadHook> afterFirstScene;
  Application::FileWriter screenshot;
  Application::FileWriter prefs;
  int targetFrameRate = 60;
};

AppState& A() {
  static AppState* s = new AppState();
  return *s;
}

}  // namespace

bool Application::isPlaying() { return A().playing; }
void Application::SetPlaying(bool playing) { A().playing = playing; }
void Application::Quit() { A().quit = true; }
bool Application::quitRequested() { return A().quit; }
const AppOptions& Application::options() { return A().options; }
void Application::SetOptions(AppOptions options) { A().options = std::move(options); }
const InputScript* Application::inputScript() { return A().script ? &*A().script : nullptr; }
void Application::SetInputScript(std::optional<InputScript> script) { A().script = std::move(script); }
void Application::AddInitHook(InitHook hook) { A().init.push_back(std::move(hook)); }
void Application::AddShutdownHook(ShutdownHook hook) { A().shutdown.push_back(std::move(hook)); }
void Application::AddAfterFirstSceneLoadHook(AfterSceneLoadHook hook) {
  A().afterFirstScene.push_back(std::move(hook));
}
void Application::SetScreenshotWriter(FileWriter writer) { A().screenshot = std::move(writer); }
void Application::SetPrefsDumper(FileWriter writer) { A().prefs = std::move(writer); }
int Application::targetFrameRate() { return A().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { A().targetFrameRate = fps < 0 ? 0 : fps; }

void Application::NotifyPause(bool paused) { Lifecycle::NotifyAll(false, paused); }
void Application::NotifyQuit() { Lifecycle::NotifyAll(true, false); }

void Application::ResetWorld() {
  detail::ClearSceneRequests();
  detail::UnloadAllScenes();
  Lifecycle::Clear();
  // Frees what the unload hooks marked for the end of the frame.
  Lifecycle::FlushDestroyed();
  Lifecycle::Clear();
  World& w = TheWorld();
  w.behaviours.clear();
  w.behaviourHoles = 0;
  Resources::ClearCache();
  CoroutineScheduler::Reset();
  Time::Reset();
  A().quit = false;
}

namespace {
// A scene change frees most of the last scene's pictures at once. glibc's defaults then hand
// the freed heap back to the system in the middle of that frame (a trim of a hundred
// megabytes took 20-40 ms) and fault the pages in again for the next scene's pictures. The
// game's memory stays within a few hundred megabytes, so freed memory is kept for reuse:
// pictures are allocated on the heap rather than mapped one by one, and the heap's top is
// only trimmed once a great deal of it lies free.
void KeepFreedMemory() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}
}  // namespace

int Application::Run(int argc, char** argv, const std::string& startScene) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  AppOptions options;
  std::string error;
  switch (ParseCommandLine(args, options, error)) {
    case ParseResult::Help:
      std::fputs(UsageText(), stdout);
      return 0;
    case ParseResult::Error:
      std::fprintf(stderr, "schooltown: %s\n%s", error.c_str(), UsageText());
      return 2;
    case ParseResult::Ok:
      break;
  }
  std::optional<InputScript> script;
  if (!options.inputScriptPath.empty()) {
    script = InputScript::LoadFile(options.inputScriptPath, &error);
    if (!script) {
      std::fprintf(stderr, "schooltown: bad --input script: %s\n", error.c_str());
      return 2;
    }
  }

  MainThreadQueue::BindMainThread();
  KeepFreedMemory();
  if (const char* assets = std::getenv("SCHOOLTOWN_ASSETS_DIR"); assets && *assets) Resources::SetAssetsRoot(assets);
  SetOptions(options);
  SetInputScript(std::move(script));
  A().quit = false;
  Time::Reset();
  Time::SetFixedStep(options.headless, static_cast<float>(FrameLoop::kFixedStep));
  Trace::SetClock([] { return Time::unscaledTimeAsDouble(); });

  ServiceOptions services;
  if (!options.dataDir.empty()) services.dataDir = options.dataDir;
  services.platform = options.platform;
  if (!options.lang.empty()) services.lang = options.lang;
  services.seed = options.seed;
  if (!options.tracePath.empty()) services.trace = options.tracePath;
  int code = StartServices(services) ? 0 : 1;
  // The platform's quit (the exit dialog's answer, a window's close button) ends this loop at
  // the end of the frame, so the shut-down below still saves and closes the store.
  Platform::SetQuitHandler([] { Application::Quit(); });

  if (code == 0) {
    for (auto& hook : A().init) {
      bool ok = false;
      try {
        ok = hook(options);
      } catch (const std::exception& e) {
        Log::Error(std::string("start-up hook failed: ") + e.what());
      }
      if (!ok) {
        code = 1;
        break;
      }
    }
  }

  if (code == 0 && !SceneManager::SceneExists(startScene)) {
    Log::Error("the start-up scene '" + startScene + "' is missing (" +
               (Resources::AssetsRoot() / "Scenes" / (startScene + ".json")).string() + ")");
    code = 1;
  }

  if (code == 0) {
    // The scene-changed notice comes after the new scene's creation and enable hooks and
    // before its first-frame hooks, which is exactly where these services must start.
    auto fired = std::make_shared<int>(-1);
    *fired = SceneManager::AddActiveSceneChanged([fired](Scene, Scene) {
      if (*fired < 0) return;
      SceneManager::RemoveActiveSceneChanged(*fired);
      *fired = -1;
      auto hooks = std::move(A().afterFirstScene);
      A().afterFirstScene.clear();
      for (auto& hook : hooks) {
        try {
          hook();
        } catch (const std::exception& e) {
          Log::Error(std::string("start-up hook failed: ") + e.what());
        }
      }
    });
    SceneManager::LoadScene(startScene);
    SetPlaying(true);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double delta = FrameLoop::kFixedStep;
    double elapsed = 0.0;
    std::int64_t frames = 0;
    for (;;) {
      if (options.frames && frames >= *options.frames) break;
      // A little slack so that S seconds of 1/60 s frames are exactly S * 60 frames.
      if (options.seconds && elapsed + 1e-9 >= *options.seconds) break;
      FrameLoop::RunFrame(delta);
      elapsed += options.headless ? FrameLoop::kFixedStep : delta;
      ++frames;
      if (quitRequested()) break;
      if (!options.headless) {
        int fps = targetFrameRate();
        if (fps > 0) {
          auto budget = std::chrono::duration<double>(1.0 / fps);
          auto spent = Clock::now() - last;
          if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
        auto now = Clock::now();
        delta = std::chrono::duration<double>(now - last).count();
        last = now;
      }
    }
    NotifyQuit();
    SetPlaying(false);

    if (!options.screenshotPath.empty()) {
      if (!A().screenshot) {
        Log::Error("--screenshot: no renderer is available to write " + options.screenshotPath);
        code = 1;
      } else if (!A().screenshot(options.screenshotPath)) {
        Log::Error("--screenshot: writing " + options.screenshotPath + " failed");
        code = 1;
      }
    }
  }

  // Objects go first (their destroy hooks may still save preferences), then the modules, then
  // the services, which write the preferences dump and close the trace.
  ResetWorld();
  for (auto it = A().shutdown.rbegin(); it != A().shutdown.rend(); ++it) {
    try {
      (*it)();
    } catch (const std::exception& e) {
      Log::Error(std::string("shut-down hook failed: ") + e.what());
    }
  }
  std::optional<std::string> dump;
  if (!options.dumpPrefsPath.empty()) {
    if (A().prefs) {
      if (!A().prefs(options.dumpPrefsPath)) {
        Log::Error("--dump-prefs: writing " + options.dumpPrefsPath + " failed");
        code = 1;
      }
    } else {
      dump = options.dumpPrefsPath;
    }
  }
  if (!StopServices(dump) && code == 0) code = 1;
  Platform::SetQuitHandler(nullptr);
  Trace::SetClock(nullptr);
  return code;
}

}  // namespace engine
