// The game itself at 1920x1080, release build: the executable's wiring and its real frame loop
// (Application::Run) play the title, then open every room from the map, stay in it and go back.
// Each run is a fresh process (forked), so no run sees another's state.
//
//  PlayEveryRoom/headless     fixed 1/60 s frames, as fast as they go. Under `taskset -c N` this
//                             is the one-core figure: a run is faster than real time when its
//                             wall time is below its game time.
//  PlayEveryRoom/window       a real window on $DISPLAY (Xvfb), resized to 1920x1080, the path
//                             the device chooses for itself.
//  PlayEveryRoom/window_cpu   the same with the CPU rasteriser forced,
//  PlayEveryRoom/window_accelerated   and with SDL_Renderer forced, to tell which path is faster
//                             on this machine.
// Per scene: the work of a frame (from the first phase to the last, pacing sleep excluded) while
// no loading panel is up; in the window also the frame interval the loop achieved. Per room
// visit: the load in game time (panel up to panel down) and the longest frame during it.
// Targets: frames <= 16.7 ms in every room and on the map (60 a second), a room loads in the
// window in about the game time it takes headless, no frame over 50 ms while a room loads.
// At exit the figures are printed side by side with the window/headless ratios.
// SCHOOLTOWN_BENCH_PLAY_FRAMES=PREFIX keeps every frame's record (with its phases) of each run
// in PREFIX.<mode>, one line a frame.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../app/Wiring.h"
#include "Scripts/Manager/LoadingManager.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SdlDevice.h"
#include "engine/time/Time.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
const std::vector<std::string> kRooms = {"Restaurant", "PlayGround", "ArtClassRoom", "MusicRoom",
                                         "ClassRoom",  "Laboratory", "OfficeRoom"};
// Seconds in a room from its activation to the Back press: the load ends within about one,
// the rest are ordinary room frames.
constexpr double kStay = 5.0;

// The road through the game: the title's play button, then each room from the map (the
// carousel and, after a room, the next-room panel closed first) and its Back button.
std::string Script() {
  using Json = nlohmann::json;
  Json steps = Json::array();
  auto step = [&](const std::string& scene, double at, Json action) {
    action["scene"] = scene;
    action["at"] = at;
    steps.push_back(action);
  };
  step("Start", 1.0, {{"tapObject", "Canvas/play"}});
  for (size_t i = 0; i < kRooms.size(); ++i) {
    double t = 1.0;
    if (i > 0) {
      step("Map", t, {{"tapObject", "Canvas/BackRec/Close"}});
      t += 0.4;
    }
    step("Map", t, {{"tapObject", "Canvas/RoomPanel/Close"}});
    step("Map", t + 0.4, {{"tapObject", "map/" + kRooms[i] + "_mi"}});
    step(kRooms[i], kStay, {{"tapObject", "Canvas/Back"}});
    step(kRooms[i], kStay + 0.3, {{"tap", {kWidth - 2, kHeight - 2}}, {"finger", 0}});
  }
  return steps.dump(1);
}

double ProcessCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

constexpr int kPhases = static_cast<int>(engine::FramePhase::Count);

struct Frame {
  double gameTime = 0, wallMs = 0, workMs = 0, cpuMs = 0;
  bool loading = false;
  std::string scene, target;
  std::array<double, kPhases> phaseMs{};  // where the frame's work went
};

// ---- the child: the game, recording every frame --------------------------------------------

[[noreturn]] void PlayAndReport(int fd, const fs::path& dir, bool window) {
  std::freopen((dir / "stderr.txt").c_str(), "w", stderr);
  std::freopen("/dev/null", "w", stdout);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!window) setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::ofstream(dir / "input.json") << Script();
  fs::create_directories(dir / "data");

  schooltown::InstallEngineAndGame();
  using Clock = std::chrono::steady_clock;
  const Clock::time_point begin = Clock::now();
  Clock::time_point frameStart;
  double cpuStart = 0;
  std::vector<Frame> frames;
  frames.reserve(12000);
  int roomsLeft = static_cast<int>(kRooms.size()), mapFramesAtEnd = 0;
  std::string lastScene;
  bool resized = false;
  std::string path;
  std::array<Clock::time_point, kPhases> phaseStart;
  engine::FrameLoop::Register(engine::FramePhase::SceneSwitch, INT_MIN, [&] {
    frameStart = Clock::now();
    cpuStart = ProcessCpuMs();
  }, "bench");
  for (int ph = 0; ph < kPhases; ++ph)
    engine::FrameLoop::Register(static_cast<engine::FramePhase>(ph), INT_MIN, [&, ph] { phaseStart[ph] = Clock::now(); },
                                "bench");
  engine::FrameLoop::Register(
      engine::FramePhase::Destroy, INT_MAX,
      [&] {
        const Clock::time_point now = Clock::now();
        Frame f;
        f.gameTime = engine::Time::unscaledTimeAsDouble();
        f.wallMs = std::chrono::duration<double, std::milli>(frameStart - begin).count();
        f.workMs = std::chrono::duration<double, std::milli>(now - frameStart).count();
        f.cpuMs = ProcessCpuMs() - cpuStart;
        for (int ph = 0; ph < kPhases; ++ph)
          f.phaseMs[ph] = std::chrono::duration<double, std::milli>((ph + 1 < kPhases ? phaseStart[ph + 1] : now) -
                                                                    phaseStart[ph])
                              .count();
        f.scene = engine::SceneManager::GetActiveScene().name();
        if (auto* lm = Rindle::Manager::LoadingManager::Existing()) {
          f.loading = lm->gameObject()->activeInHierarchy();
          f.target = lm->TargetScene();
        }
        if (!resized) {
          auto* sdl = dynamic_cast<engine::SdlDevice*>(&engine::Graphics::device());
          path = !sdl ? "CPU rasteriser, no window"
                      : sdl->accelerated() ? "SDL_Renderer " + sdl->rendererName() : "CPU rasteriser";
          // The window opens at half the logical size; the measurement is at full size.
          if (sdl && sdl->window()) {
            SDL_SetWindowPosition(sdl->window(), 0, 0);
            SDL_SetWindowSize(sdl->window(), kWidth, kHeight);
          }
          resized = true;
        }
        // Done once the map after the last room has settled for a second.
        if (f.scene != lastScene && lastScene != "" && f.scene == "Map" &&
            std::find(kRooms.begin(), kRooms.end(), lastScene) != kRooms.end())
          --roomsLeft;
        lastScene = f.scene;
        if (roomsLeft == 0 && !f.loading && ++mapFramesAtEnd >= 60) engine::Platform::Quit();
        frames.push_back(std::move(f));
      },
      "bench");

  std::vector<std::string> args = {"schooltown", "--size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                   "--data-dir", (dir / "data").string(), "--input", (dir / "input.json").string(),
                                   "--seconds", "150"};
  if (!window) args.insert(args.begin() + 1, "--headless");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto t0 = Clock::now();
  const int code = engine::Application::Run(static_cast<int>(args.size()), argv.data(), "Logo");
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();

  std::ostringstream out;
  out << "run " << code << ' ' << wall << ' ' << (path.empty() ? "-" : path) << '\n';
  for (const Frame& f : frames) {
    out << f.gameTime << ' ' << f.wallMs << ' ' << f.workMs << ' ' << f.cpuMs << ' ' << f.loading << ' ' << f.scene << ' '
        << (f.target.empty() ? "-" : f.target);
    for (double ms : f.phaseMs) out << ' ' << ms;
    out << '\n';
  }
  const std::string text = out.str();
  for (size_t done = 0; done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  ::_exit(0);
}

// ---- the parent: figures ---------------------------------------------------------------------

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

struct SceneFigures {
  double medianMs = 0, p95Ms = 0, maxMs = 0, intervalMs = 0, cpuMedianMs = 0;
  size_t frames = 0;
};
struct LoadFigures {
  double seconds = 0, longestMs = 0;
  std::array<double, kPhases> longestPhases{};
};
struct RunFigures {
  std::string path;
  double wallSeconds = 0, gameSeconds = 0;
  std::map<std::string, SceneFigures> scenes;
  std::map<std::string, LoadFigures> loads;  // the first load of each room
};
std::map<std::string, RunFigures> g_runs;

RunFigures Summarise(const std::vector<Frame>& frames) {
  RunFigures r;
  if (frames.empty()) return r;
  r.gameSeconds = frames.back().gameTime;
  std::map<std::string, std::vector<double>> work, interval, cpu;
  for (size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    if (f.loading) continue;
    work[f.scene].push_back(f.workMs);
    cpu[f.scene].push_back(f.cpuMs);
    if (i > 0 && !frames[i - 1].loading && frames[i - 1].scene == f.scene)
      interval[f.scene].push_back(f.wallMs - frames[i - 1].wallMs);
  }
  for (auto& [scene, v] : work) {
    SceneFigures& s = r.scenes[scene];
    s.frames = v.size();
    s.medianMs = Percentile(v, 0.5);
    s.p95Ms = Percentile(v, 0.95);
    s.maxMs = *std::max_element(v.begin(), v.end());
    s.intervalMs = Percentile(interval[scene], 0.5);
    s.cpuMedianMs = Percentile(cpu[scene], 0.5);
  }
  // A room's load: from the first frame whose panel is up for it to the first frame of the room
  // with the panel down.
  for (size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    if (!f.loading || std::find(kRooms.begin(), kRooms.end(), f.target) == kRooms.end() || r.loads.count(f.target))
      continue;
    LoadFigures l;
    size_t j = i;
    for (; j < frames.size() && (frames[j].loading || frames[j].scene != f.target); ++j)
      if (frames[j].workMs > l.longestMs) {
        l.longestMs = frames[j].workMs;
        l.longestPhases = frames[j].phaseMs;
      }
    if (j == frames.size()) break;
    l.seconds = frames[j].gameTime - f.gameTime;
    r.loads[f.target] = l;
    i = j;
  }
  return r;
}

void BM_PlayEveryRoom(benchmark::State& state, const std::string& mode) {
  const bool window = mode != "headless";
  if (window && !std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY (start Xvfb :N -screen 0 1920x1080x24 and set DISPLAY=:N)");
    return;
  }
  for (auto _ : state) {
    const fs::path dir = fs::temp_directory_path() / ("schooltown_bench_play_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    int fds[2];
    if (::pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      if (mode == "window_cpu") setenv("SCHOOLTOWN_RENDERER", "cpu", 1);
      if (mode == "window_accelerated") setenv("SCHOOLTOWN_RENDERER", "accelerated", 1);
      PlayAndReport(fds[1], dir, window);
    }
    ::close(fds[1]);
    std::string text;
    char buf[65536];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);

    // Every frame's record, for a closer look at one run.
    if (const char* keep = std::getenv("SCHOOLTOWN_BENCH_PLAY_FRAMES")) std::ofstream(std::string(keep) + "." + mode) << text;
    std::istringstream in(text);
    std::string word, path;
    int code = -1;
    double wall = 0;
    in >> word >> code >> wall;
    std::getline(in, path);
    std::vector<Frame> frames;
    for (Frame f; in >> f.gameTime >> f.wallMs >> f.workMs >> f.cpuMs >> f.loading >> f.scene >> f.target;) {
      for (double& ms : f.phaseMs) in >> ms;
      frames.push_back(f);
    }
    if (word != "run" || code != 0 || frames.empty()) {
      state.SkipWithError(("the game did not run through (see " + (dir / "stderr.txt").string() + ")").c_str());
      return;
    }
    RunFigures r = Summarise(frames);
    r.path = path.empty() ? path : path.substr(1);
    r.wallSeconds = wall;
    state.SetIterationTime(wall);
    // A path too slow to get through every room within the run's cap still reports the rooms
    // it reached.
    if (r.loads.size() != kRooms.size())
      r.path += ": only " + std::to_string(r.loads.size()) + " of " + std::to_string(kRooms.size()) +
                " rooms entered in " + std::to_string(static_cast<int>(r.gameSeconds)) + " s";
    double worstP95 = 0, longestLoad = 0, longestLoadFrame = 0;
    for (const auto& [scene, f] : r.scenes)
      if (scene == "Map" || std::find(kRooms.begin(), kRooms.end(), scene) != kRooms.end())
        worstP95 = std::max(worstP95, f.p95Ms);
    for (const auto& [room, l] : r.loads) {
      longestLoad = std::max(longestLoad, l.seconds);
      longestLoadFrame = std::max(longestLoadFrame, l.longestMs);
    }
    state.counters["worst_p95_ms"] = worstP95;
    state.counters["longest_load_s"] = longestLoad;
    state.counters["longest_load_frame_ms"] = longestLoadFrame;
    state.counters["game_per_wall"] = r.gameSeconds / wall;
    state.SetLabel(r.path);
    g_runs[mode] = std::move(r);
    fs::remove_all(dir);
  }
}
BENCHMARK_CAPTURE(BM_PlayEveryRoom, headless, std::string("headless"))
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PlayEveryRoom, window, std::string("window"))
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PlayEveryRoom, window_cpu, std::string("window_cpu"))
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PlayEveryRoom, window_accelerated, std::string("window_accelerated"))
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

struct Printer {
  ~Printer() {
    if (g_runs.empty()) return;
    std::vector<std::string> scenes = {"Map"};
    scenes.insert(scenes.end(), kRooms.begin(), kRooms.end());
    for (const auto& [mode, r] : g_runs) {
      std::printf("\n%s (%s): %.1f s of game time in %.1f s wall (game/wall %.2f; > 1 is faster than real time)\n",
                  mode.c_str(), r.path.c_str(), r.gameSeconds, r.wallSeconds, r.gameSeconds / r.wallSeconds);
      std::printf("%-14s %7s %9s %9s %9s %9s %10s %10s %12s\n", "scene", "frames", "median", "p95", "max", "cpu",
                  "interval", "load s", "load max ms");
      for (const std::string& s : scenes) {
        auto it = r.scenes.find(s);
        if (it == r.scenes.end()) continue;
        const SceneFigures& f = it->second;
        auto l = r.loads.find(s);
        std::printf("%-14s %7zu %9.2f %9.2f %9.2f %9.2f %10.2f", s.c_str(), f.frames, f.medianMs, f.p95Ms, f.maxMs,
                    f.cpuMedianMs, f.intervalMs);
        if (l != r.loads.end())
          std::printf(" %10.2f %12.1f\n", l->second.seconds, l->second.longestMs);
        else
          std::printf("\n");
      }
    }
    std::printf("(frame work in ms of wall time, no loading panel up; cpu: median CPU ms of every thread per frame;"
                " interval: median ms between frames; targets: p95 <= 16.7, load max <= 50)\n");
    auto headless = g_runs.find("headless");
    if (headless == g_runs.end()) return;
    for (const auto& [mode, r] : g_runs) {
      if (mode == "headless") continue;
      std::printf("%s / headless, room load in game time:", mode.c_str());
      for (const auto& room : kRooms) {
        auto a = r.loads.find(room);
        auto b = headless->second.loads.find(room);
        if (a != r.loads.end() && b != headless->second.loads.end() && b->second.seconds > 0)
          std::printf(" %s %.2f", room.c_str(), a->second.seconds / b->second.seconds);
      }
      std::printf(" (target about 1)\n");
    }
    // Where the longest frame of each headless room load went: its two largest phases.
    std::printf("longest loading frame, headless, by phase:");
    for (const auto& room : kRooms) {
      auto l = headless->second.loads.find(room);
      if (l == headless->second.loads.end()) continue;
      std::array<int, kPhases> order;
      for (int ph = 0; ph < kPhases; ++ph) order[ph] = ph;
      std::sort(order.begin(), order.end(),
                [&](int a, int b) { return l->second.longestPhases[a] > l->second.longestPhases[b]; });
      std::printf(" %s %.1f ms (%s %.1f, %s %.1f);", room.c_str(), l->second.longestMs,
                  engine::FramePhaseName(static_cast<engine::FramePhase>(order[0])), l->second.longestPhases[order[0]],
                  engine::FramePhaseName(static_cast<engine::FramePhase>(order[1])), l->second.longestPhases[order[1]]);
    }
    std::printf("\n");
  }
} g_printer;

}  // namespace
