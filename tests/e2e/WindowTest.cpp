// The game in a real window on a virtual X display, driven with real mouse and key events
// (xdotool): the window opens at a size of its own, is resized by someone else, and a click
// at the play button's place in the window still leaves the title; Escape and the dialog's
// "Yes", or the window destroyed from outside, end the run with exit code 0 and the store
// closed with its contents.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Harness.h"
#include "engine/input/WindowFit.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using e2e::E2E;
using e2e::Json;
using e2e::RunResult;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::optional<std::string> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    fs::path p = fs::path(dir) / name;
    if (::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return std::nullopt;
}

// Polls `done` every 50 ms until it holds or `seconds` of wall time have gone.
bool WaitFor(double seconds, const std::function<bool()>& done) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// A child process, ended (SIGTERM, then SIGKILL) when the scope ends unless it has exited.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { Stop(); }

  // Runs argv with `env` added to the environment, standard output and error to `log`;
  // `keepFd` stays open in the child.
  bool Spawn(std::vector<std::string> argv, const std::vector<std::pair<std::string, std::string>>& env,
             const std::string& log, int keepFd = -1) {
    std::fflush(nullptr);
    m_pid = ::fork();
    if (m_pid < 0) return false;
    if (m_pid == 0) {
      ::setpgid(0, 0);
      for (const auto& [k, v] : env) {
        if (v.empty()) {
          ::unsetenv(k.c_str());
        } else {
          ::setenv(k.c_str(), v.c_str(), 1);
        }
      }
      int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
      }
      for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) ::close(fd);
      std::vector<char*> raw;
      for (auto& a : argv) raw.push_back(a.data());
      raw.push_back(nullptr);
      ::execv(raw[0], raw.data());
      ::_exit(127);
    }
    return true;
  }

  // The exit code once it has ended within `seconds`, else nullopt.
  std::optional<int> Wait(double seconds) {
    std::optional<int> code;
    WaitFor(seconds, [&] {
      if (m_pid <= 0) return true;
      int status = 0;
      if (::waitpid(m_pid, &status, WNOHANG) != m_pid) return false;
      m_pid = -1;
      code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return true;
    });
    return code;
  }

  void Stop() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    if (!Wait(5)) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
  }

 private:
  pid_t m_pid = -1;
};

// A virtual X display on a free number, chosen by the server itself.
class VirtualDisplay {
 public:
  bool Start(const std::string& xvfb, const std::string& log) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    bool ok = m_server.Spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1000x24", "-nolisten",
                              "tcp", "-noreset"},
                             {}, log, fds[1]);
    ::close(fds[1]);
    std::string number;
    if (ok) {
      // The server writes its display number once it accepts clients.
      ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
      WaitFor(20, [&] {
        char c = 0;
        while (::read(fds[0], &c, 1) == 1) {
          if (c == '\n') return !number.empty();
          number += c;
        }
        return false;
      });
    }
    ::close(fds[0]);
    if (number.empty()) return false;
    m_name = ":" + number;
    return true;
  }
  const std::string& name() const { return m_name; }
  void Stop() { m_server.Stop(); }

 private:
  Child m_server;
  std::string m_name;
};

// The store opened in this test process for as long as the scope lasts.
struct StoreScope {
  explicit StoreScope(const fs::path& folder) : ok(engine::PlayerPrefs::Open(folder)) {}
  ~StoreScope() { engine::PlayerPrefs::Close(); }
  StoreScope(const StoreScope&) = delete;
  StoreScope& operator=(const StoreScope&) = delete;
  bool ok;
};

class WindowE2E : public E2E {
 protected:
  void SetUp() override {
    m_width = 1280;
    m_height = 720;
    E2E::SetUp();
  }

  // Runs an X client on the display and returns its standard output (nullopt on failure).
  std::optional<std::string> X(const std::string& command, int seconds = 20) {
    std::string line = "DISPLAY=" + m_display + " timeout " + std::to_string(seconds) + " " + command + " 2>/dev/null";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe)) out += buf;
    return ::pclose(pipe) == 0 ? std::optional<std::string>(out) : std::nullopt;
  }

  struct Geometry {
    int width = 0, height = 0;
  };
  std::optional<Geometry> WindowSize(const std::string& window) {
    auto out = X(m_xdotool + " getwindowgeometry --shell " + window);
    if (!out) return std::nullopt;
    Geometry g;
    std::smatch m;
    if (std::regex_search(*out, m, std::regex("WIDTH=(\\d+)"))) g.width = std::stoi(m[1]);
    if (std::regex_search(*out, m, std::regex("HEIGHT=(\\d+)"))) g.height = std::stoi(m[1]);
    return g;
  }

  // A screen point (pixels, origin bottom left) as a window point, through the window's box.
  std::pair<int, int> InWindow(Geometry window, double x, double y) const {
    engine::WindowBox box = engine::FitScreenInWindow(m_width, m_height, window.width, window.height);
    return {static_cast<int>(box.x + x * box.w / m_width), static_cast<int>(box.y + (m_height - y) * box.h / m_height)};
  }

  void Click(const std::string& window, std::pair<int, int> at) {
    ASSERT_TRUE(X(m_xdotool + " mousemove --window " + window + " " + std::to_string(at.first) + " " +
                  std::to_string(at.second) + " sleep 0.1 click 1"));
  }

  static std::vector<Json> TraceLines(const fs::path& path) {
    std::vector<Json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      Json j = Json::parse(line, nullptr, false);
      if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
  }
  static std::optional<Json> FindLine(const fs::path& path, const std::function<bool(const Json&)>& match) {
    for (const Json& j : TraceLines(path))
      if (match(j)) return j;
    return std::nullopt;
  }
  static bool SceneShown(const fs::path& trace, const std::string& scene) {
    return FindLine(trace, [&](const Json& j) { return j.value("kind", "") == "scene" && j.value("name", "") == scene; })
        .has_value();
  }

  // Starts the game at 1280x720 in a window on the display and finds that window.
  void OpenGame(Child& game, const fs::path& trace, const fs::path& prefs, std::string& window) {
    // The X and D-Bus client libraries behind a real window keep allocations to the end of the
    // process (some in driver modules already unloaded, which no suppression can name); the
    // headless runs check the game's own memory.
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    asan += std::string(asan.empty() ? "" : ":") + "detect_leaks=0";
    ASSERT_TRUE(game.Spawn({SCHOOLTOWN_BINARY, "--size", "1280x720", "--lang", "en", "--data-dir",
                            DataDir().string(), "--trace", trace.string(), "--dump-prefs", prefs.string(), "--seconds",
                            "300"},
                           {{"DISPLAY", m_display},
                            {"SDL_AUDIODRIVER", "dummy"},
                            {"SDL_VIDEODRIVER", ""},
                            {"ASAN_OPTIONS", asan},
                            {"SCHOOLTOWN_PROMO_SERVER", ""}},
                           (m_dir / "window-stderr.txt").string()));
    auto found = X(m_xdotool + " search --sync --onlyvisible --name '^School Town$'", 90);
    ASSERT_TRUE(found) << "no game window appeared";
    window = found->substr(0, found->find('\n'));
  }

  // The run ended by itself with code 0, the store closed with what was in it.
  void ExpectCleanEnd(Child& game, const fs::path& prefs, const std::string& when) {
    auto code = game.Wait(30);
    ASSERT_TRUE(code) << "the game did not end " << when;
    EXPECT_EQ(*code, 0) << when;
    // Closed, not abandoned: a store left open keeps its write-ahead log beside it.
    EXPECT_FALSE(fs::exists(DataDir() / (std::string(engine::PlayerPrefs::kFileName) + "-wal")));
    std::ifstream dump(prefs);
    Json stored = Json::parse(dump, nullptr, false);
    ASSERT_TRUE(stored.is_object()) << "no preferences dump at exit";
    EXPECT_EQ(stored.value("window-test", ""), "kept");
    StoreScope store(DataDir());
    ASSERT_TRUE(store.ok);
    EXPECT_EQ(engine::PlayerPrefs::GetString("window-test"), "kept");
  }

  // The X programs the window tests drive the display with.
  void FindXPrograms() {
    auto xvfb = FindProgram("Xvfb");
    auto xdotool = FindProgram("xdotool");
    ASSERT_TRUE(xvfb && xdotool) << "Xvfb and xdotool are needed (scripts/setup installs them)";
    m_xvfb = *xvfb;
    m_xdotool = *xdotool;
  }

  // Leaves a value in the store to find again after the run, starts a display of the test's
  // own and opens the game in a window on it (m_game, m_window; it traces to m_trace).
  void OpenGameOnADisplay() {
    {
      StoreScope store(DataDir());
      ASSERT_TRUE(store.ok);
      engine::PlayerPrefs::SetString("window-test", "kept");
    }
    ASSERT_TRUE(m_server.Start(m_xvfb, (m_dir / "xvfb.txt").string())) << "Xvfb did not start";
    m_display = m_server.name();
    m_trace = m_dir / "window-trace.jsonl";
    m_prefs = m_dir / "window-prefs.json";
    ASSERT_NO_FATAL_FAILURE(OpenGame(m_game, m_trace, m_prefs, m_window));
  }

  void TearDown() override {
    // The game goes before its display, both before the test's folder.
    m_game.Stop();
    m_server.Stop();
    E2E::TearDown();
  }

  std::string m_display, m_xvfb, m_xdotool;
  VirtualDisplay m_server;
  Child m_game;
  std::string m_window;
  fs::path m_trace, m_prefs;
};

TEST_F(WindowE2E, AClickAtTheButtonLeavesTheTitleAndTheExitDialogQuitsCleanly) {
  ASSERT_NO_FATAL_FAILURE(FindXPrograms());

  // Where the play button is on a screen of this size, as the game itself reports it.
  e2e::Script script = NewScript();
  script.Play();
  RunResult headless = Run(script, 6);
  ASSERT_EQ(headless.exitCode, 0);
  std::optional<Json> tap;
  for (const Json& line : headless.trace)
    if (line.value("kind", "") == "input" && line.value("object", "") == "Canvas/play") tap = line;
  ASSERT_TRUE(tap) << "the run traced no tap on the play button";
  const double playX = (*tap)["point"][0].get<double>(), playY = (*tap)["point"][1].get<double>();

  ASSERT_NO_FATAL_FAILURE(OpenGameOnADisplay());
  auto opened = WindowSize(m_window);
  ASSERT_TRUE(opened);
  EXPECT_FALSE(opened->width == 1280 && opened->height == 720) << "the window opened at the screen's own size";

  // Someone else gives the window another shape (bars above and below); no click follows a
  // size event of ours.
  ASSERT_TRUE(X(m_xdotool + " windowsize --sync " + m_window + " 900 700"));
  auto size = WindowSize(m_window);
  ASSERT_TRUE(size);
  ASSERT_EQ(size->width, 900);
  ASSERT_EQ(size->height, 700);

  ASSERT_TRUE(WaitFor(90, [&] { return SceneShown(m_trace, "Start"); })) << "the title never showed";
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the play button grows in
  Click(m_window, InWindow(*size, playX, playY));
  EXPECT_TRUE(WaitFor(60, [&] { return SceneShown(m_trace, "Map"); })) << "the click on play did not leave the title";

  ASSERT_TRUE(X(m_xdotool + " windowfocus --sync " + m_window + " key Escape"));
  std::optional<Json> dialog;
  ASSERT_TRUE(WaitFor(20, [&] {
    dialog = FindLine(m_trace, [](const Json& j) { return j.value("kind", "") == "dialog"; });
    return dialog.has_value();
  })) << "Escape showed no dialog";
  std::optional<Json> yes;
  for (const Json& b : (*dialog)["buttons"])
    if (b.value("text", "") == "Yes") yes = b;
  ASSERT_TRUE(yes) << dialog->dump();
  const Json& r = (*yes)["rect"];
  const double cx = r[0].get<double>() + r[2].get<double>() / 2, cy = r[1].get<double>() + r[3].get<double>() / 2;
  Click(m_window, InWindow(*size, cx, cy));

  ExpectCleanEnd(m_game, m_prefs, "after \"Yes\"");
}

// A window destroyed by another client (not a close request) makes Xlib report errors about
// it; the run must still end as a quit does, not be ended by the library mid-frame.
TEST_F(WindowE2E, AWindowDestroyedFromOutsideEndsTheRunCleanly) {
  ASSERT_NO_FATAL_FAILURE(FindXPrograms());
  ASSERT_NO_FATAL_FAILURE(OpenGameOnADisplay());
  ASSERT_TRUE(WaitFor(90, [&] { return SceneShown(m_trace, "Start"); })) << "the title never showed";
  ASSERT_TRUE(X(m_xdotool + " windowclose " + m_window));
  ExpectCleanEnd(m_game, m_prefs, "after its window was destroyed");
}

}  // namespace
