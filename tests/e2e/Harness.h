// Runs the real schooltown executable headless in a child process and reads back what it
// leaves behind: the --trace lines, the --dump-prefs store and its standard error. Each test
// gets its own data folder, kept across the runs of that test, so that one run can find what
// an earlier one saved.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The seven rooms in the order the map's carousel lists them.
inline const std::vector<std::string>& Rooms() {
  static const std::vector<std::string> rooms = {"Restaurant", "PlayGround", "ArtClassRoom", "MusicRoom",
                                                 "ClassRoom",  "Laboratory", "OfficeRoom"};
  return rooms;
}

// Preference keys a room is stored under.
inline std::string RecordsKey(const std::string& room) { return room + "info"; }
inline std::string PlacementsKey(const std::string& room) { return "human" + room + "info"; }
inline std::string HeaderKey(const std::string& room) { return "DefaultInfo/" + room + "Scene"; }

struct RunResult {
  int exitCode = -1;
  std::vector<Json> trace;
  Json prefs;
  std::string stderrText;

  std::vector<std::string> Scenes() const {
    std::vector<std::string> out;
    for (const auto& line : trace)
      if (line.value("kind", "") == "scene") out.push_back(line.value("name", ""));
    return out;
  }

  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& line : trace)
      if (line.value("kind", "") == "error") out.push_back(line.value("message", ""));
    return out;
  }

  int Count(const std::string& scene) const {
    int n = 0;
    for (const auto& s : Scenes()) n += s == scene ? 1 : 0;
    return n;
  }

  bool HasKey(const std::string& key) const { return prefs.is_object() && prefs.contains(key); }

  // How often a trace line of `kind` has `field` equal to `value` (e.g. "analytics"/"event",
  // "sound"/"name").
  int CountOf(const std::string& kind, const std::string& field, const std::string& value) const {
    int n = 0;
    for (const auto& line : trace) n += line.value("kind", "") == kind && line.value(field, "") == value;
    return n;
  }
  int Analytics(const std::string& event) const { return CountOf("analytics", "event", event); }
  int Interstitials() const { return CountOf("ad", "call", "ShowInterstitial"); }
  bool Logged(const std::string& message) const { return CountOf("error", "message", message) > 0; }

  // A stored JSON text parsed; null when the key is absent or holds no JSON.
  Json Stored(const std::string& key) const {
    if (!HasKey(key) || !prefs[key].is_string()) return nullptr;
    return Json::parse(prefs[key].get<std::string>(), nullptr, false);
  }

  // The records of a stored array by instanceId.
  std::map<std::string, Json> ById(const std::string& key) const {
    std::map<std::string, Json> out;
    Json array = Stored(key);
    if (!array.is_array()) return out;
    for (const auto& r : array)
      if (r.is_object() && r.contains("instanceId") && r["instanceId"].is_string())
        out[r["instanceId"].get<std::string>()] = r;
    return out;
  }
  std::map<std::string, Json> Objects(const std::string& room) const { return ById(RecordsKey(room)); }
  std::map<std::string, Json> Characters(const std::string& room) const { return ById(PlacementsKey(room)); }
};

// Error lines that point at a fault rather than at the game's own chatter: the game writes
// many progress notes at error level, so only these shapes count. The engine's failures
// (exceptions, unreadable files, unknown types, refused paths), script steps whose object
// never showed up, room records that lost their parent, template or live object, and
// drawer slots used before they exist.
inline std::vector<std::string> FaultLines(const RunResult& run, const std::vector<std::string>& allowed = {}) {
  static const std::vector<std::string> marks = {
      "xception",        "failed",           "couldn't be loaded", "cannot ",         "refused",
      "nknown component", "is not a JSON",   "not valid JSON",     "is not a list",   "the original is null",
      "SetParent:",      "not found; step skipped", "started twice", "场景内没有这个父物体！",
      "SceneModel/SaveScene:445:", "未加载完就已经开始创建了！", "警告：CharacterUIItem.transform", "异常"};
  // A record whose template is missing is logged as its path glued to its id.
  static const std::regex missingTemplate(
      "^(Restaurant|PlayGround|ArtClassRoom|MusicRoom|ClassRoom|Laboratory|OfficeRoom|Common|Character)/\\S+"
      "(Restaurant|PlayGround|ArtClassRoom|MusicRoom|ClassRoom|Laboratory|OfficeRoom|Kid)\\S*$");
  std::vector<std::string> out;
  for (const std::string& m : run.Errors()) {
    bool ok = false;
    for (const auto& a : allowed) ok = ok || m.find(a) != std::string::npos;
    if (ok) continue;
    bool fault = std::regex_match(m, missingTemplate);
    for (const auto& mark : marks) fault = fault || m.find(mark) != std::string::npos;
    if (fault) out.push_back(m);
  }
  for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
    if (run.stderrText.find(report) != std::string::npos) out.push_back(std::string("stderr: ") + report);
  return out;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "\n  " + l;
  return out;
}

// An input script: steps in order, each optionally bound to a scene (then `at` counts from
// that scene's activation and the step waits for it).
class Script {
 public:
  Script(int width, int height) : m_width(width), m_height(height) {}

  Script& Add(Json step) {
    m_steps.push_back(std::move(step));
    return *this;
  }
  Script& TapObject(const std::string& scene, double at, const std::string& object) {
    return Add(Step(scene, at, {{"tapObject", object}}));
  }
  Script& DragObject(const std::string& scene, double at, const std::string& object, double x, double y,
                     double duration) {
    return Add(Step(scene, at, {{"dragObject", object}, {"to", {x, y}}, {"duration", duration}}));
  }
  Script& DragObjectTo(const std::string& scene, double at, const std::string& object, const std::string& target,
                       double duration) {
    return Add(Step(scene, at, {{"dragObject", object}, {"toObject", target}, {"duration", duration}}));
  }
  // A press held on the object for `seconds` (a drag that ends where it began).
  Script& Hold(const std::string& scene, double at, const std::string& object, double seconds) {
    return DragObjectTo(scene, at, object, object, seconds);
  }
  Script& Tap(const std::string& scene, double at, double x, double y, int finger = 0) {
    return Add(Step(scene, at, {{"tap", {x, y}}, {"finger", finger}}));
  }
  Script& Drag(const std::string& scene, double at, double x0, double y0, double x1, double y1, double duration,
               int finger = 0) {
    return Add(Step(scene, at, {{"drag", {{"from", {x0, y0}}, {"to", {x1, y1}}, {"duration", duration}}}, {"finger", finger}}));
  }
  Script& Back(const std::string& scene, double at) { return Add(Step(scene, at, {{"key", "back"}})); }

  // The usual road: the title's play button, a room spot on the map, the room's Back button.
  // The map opens with the room carousel over the town, and after a room the next-room panel
  // above both; a room spot is tapped once they are closed.
  Script& Play() {
    m_backFromRoom = false;
    return TapObject("Start", 1.0, "Canvas/play");
  }
  Script& EnterRoom(const std::string& room) {
    double t = 1.0;
    if (m_backFromRoom) t = CloseNextRoom(t);
    TapObject("Map", t, "Canvas/RoomPanel/Close");
    return TapObject("Map", t + 0.4, "map/" + room + "_mi");
  }
  // On the map after a room: the next-room panel's close button (it shrinks away in 0.2 s).
  // Returns when the next tap may come; nothing to do when the map was not reached from a room.
  double CloseNextRoom(double at) {
    if (!m_backFromRoom) return at;
    TapObject("Map", at, "Canvas/BackRec/Close");
    m_backFromRoom = false;
    return at + 0.4;
  }
  // Back shows an interstitial first; the stand-in closes it after a second of game time, and
  // a press dismisses it at once, so the map comes sooner. Should it have closed already, the
  // press lands in the banner's strip at the top, where nothing is drawn or picked.
  Script& LeaveRoom(const std::string& room, double at) {
    TapObject(room, at, "Canvas/Back");
    m_backFromRoom = true;
    return Tap(room, at + 0.3, m_width - 2, m_height - 2);
  }

  std::string Text() const { return Json(m_steps).dump(1); }
  std::size_t size() const { return m_steps.size(); }
  int width() const { return m_width; }
  int height() const { return m_height; }

 private:
  static Json Step(const std::string& scene, double at, Json action) {
    Json step = Json::object();
    if (!scene.empty()) step["scene"] = scene;
    step["at"] = at;
    for (auto it = action.begin(); it != action.end(); ++it) step[it.key()] = it.value();
    return step;
  }
  int m_width, m_height;
  std::vector<Json> m_steps;
  bool m_backFromRoom = false;
};

// Starts schooltown with `argv` (the program first) in a child process, with no window, no
// sound device and no promotion server, and `env` ("NAME=value") added to its environment; its
// standard error goes to `log`, its standard output nowhere. Returns the child's id.
inline pid_t SpawnGame(std::vector<std::string> argv, const std::string& log, const std::vector<std::string>& env = {}) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::unsetenv("SCHOOLTOWN_PROMO_SERVER");
    for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    if (std::freopen(log.c_str(), "w", stderr) == nullptr) ::_exit(126);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) ::_exit(126);
    ::execv(raw[0], raw.data());
    ::_exit(127);
  }
  return pid;
}

// Waits for a child to end: its exit code, or 128 + the signal that ended it.
inline int WaitForExit(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class E2E : public ::testing::Test {
 protected:
  // Small, so that software drawing stays cheap; the game's own proportions (16:9), so that
  // the map and the rooms are laid out as on a device. Tests that pull characters out of the
  // drawer need a taller screen: that takes a finger moved up by 80 pixels.
  int m_width = 128;
  int m_height = 72;

  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';  // parameterised tests are named "Name/index"
    // A fresh folder of its own: runs of other checkouts share the temporary folder.
    std::string pattern = (fs::temp_directory_path() / ("schooltown_e2e_" + name + "_XXXXXX")).string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "cannot make a folder from " << pattern;
    m_dir = pattern;
    fs::create_directories(m_dir / "data");
  }
  // A failed test keeps its folder (scripts, trace, prefs, standard error) for a look;
  // SCHOOLTOWN_E2E_KEEP keeps every test's.
  void TearDown() override {
    std::error_code ec;
    if (!HasFailure() && !std::getenv("SCHOOLTOWN_E2E_KEEP")) fs::remove_all(m_dir, ec);
  }

  fs::path DataDir() const { return m_dir / "data"; }
  // A script for the screen size of the coming runs.
  Script NewScript() const { return Script(m_width, m_height); }

  // Runs schooltown headless with the given extra arguments.
  RunResult Start(std::vector<std::string> args) {
    // Each run of a test leaves its own files.
    const std::string n = std::to_string(m_runs++);
    const fs::path tracePath = m_dir / ("trace" + n + ".jsonl"), prefsPath = m_dir / ("prefs" + n + ".json");
    std::vector<std::string> argv = {SCHOOLTOWN_BINARY, "--headless", "--size",
                                     std::to_string(m_width) + "x" + std::to_string(m_height),
                                     "--data-dir", DataDir().string(),
                                     "--trace", tracePath.string(),
                                     "--dump-prefs", prefsPath.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string log = (m_dir / ("stderr" + n + ".txt")).string();
    RunResult run;
    run.exitCode = WaitForExit(SpawnGame(std::move(argv), log));
    std::ifstream trace(tracePath);
    for (std::string line; std::getline(trace, line);)
      if (!line.empty()) run.trace.push_back(Json::parse(line, nullptr, false));
    std::ifstream prefs(prefsPath);
    if (prefs) run.prefs = Json::parse(prefs, nullptr, false);
    std::ifstream err(log);
    std::stringstream text;
    text << err.rdbuf();
    run.stderrText = text.str();
    return run;
  }

  // Runs a script for `seconds` of game time.
  RunResult Run(const Script& script, double seconds, std::vector<std::string> extra = {}) {
    const fs::path p = m_dir / ("input" + std::to_string(m_scripts++) + ".json");
    std::ofstream(p) << script.Text();
    std::vector<std::string> args = {"--seconds", std::to_string(seconds), "--input", p.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Start(args);
  }

  fs::path WriteScript(const std::string& text) {
    auto p = m_dir / "input.json";
    std::ofstream(p) << text;
    return p;
  }

  fs::path m_dir;
  int m_scripts = 0;
  int m_runs = 0;
};

// The banner's height on a screen of that height: 50 units at the density of a 1080-pixel
// screen, scaled with the screen. The room's view ends below it.
inline double BannerHeight(int screenHeight) { return 100.0 * screenHeight / 1080.0; }

// Local position of a record, for comparing where an object was left.
inline std::vector<double> LocalPosition(const Json& record) {
  auto get = [&](const char* k) { return record.contains(k) && record[k].is_number() ? record[k].get<double>() : NAN; };
  return {get("localPositionX"), get("localPositionY"), get("localPositionZ")};
}

}  // namespace e2e
