// A child changes an object and a character in a room and leaves; the process is killed with
// SIGKILL at each write the leaving makes to the store (the test build's hook kills it just
// before the chosen write). Whenever it dies, the store holds the room as it was or as it was
// left, never a mix of the two, and no object is stored twice.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Harness.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using e2e::E2E;
using e2e::Json;
using e2e::RunResult;
using e2e::Script;
namespace fs = std::filesystem;

const std::string kRoom = "Restaurant";
const std::vector<std::string> kRoomKeys = {kRoom + "info", "human" + kRoom + "info", "humaninfo",
                                            "DefaultInfo/" + kRoom + "Scene"};

// The room's keys as stored in a data folder ("<absent>" for a missing one).
std::map<std::string, std::string> RoomKeys(const fs::path& folder) {
  std::map<std::string, std::string> out;
  if (!engine::PlayerPrefs::Open(folder)) return out;
  for (const auto& k : kRoomKeys) out[k] = engine::PlayerPrefs::HasKey(k) ? engine::PlayerPrefs::GetString(k) : "<absent>";
  engine::PlayerPrefs::Close();
  return out;
}

// Every instanceId stored for the room: its records and whatever the characters carry.
void CollectIds(const Json& j, std::multiset<std::string>& ids) {
  if (j.is_object()) {
    if (j.contains("instanceId") && j["instanceId"].is_string()) ids.insert(j["instanceId"].get<std::string>());
    for (auto& [k, v] : j.items()) CollectIds(v, ids);
  } else if (j.is_array()) {
    for (const auto& v : j) CollectIds(v, ids);
  }
}

class KillAtEachWrite : public E2E {
 protected:
  void SetUp() override {
    E2E::SetUp();
    // Tall enough to pull a character out of the drawer.
    m_width = 240;
    m_height = 135;
  }

  // Starts a run over `data` with extra environment, without waiting.
  pid_t Spawn(const fs::path& data, const Script& script, double seconds, const std::vector<std::string>& env,
              const fs::path& log) {
    const fs::path input = m_dir / ("kill-input" + std::to_string(m_spawned++) + ".json");
    std::ofstream(input) << script.Text();
    std::vector<std::string> argv = {SCHOOLTOWN_BINARY, "--headless", "--size",
                                     std::to_string(m_width) + "x" + std::to_string(m_height),
                                     "--data-dir", data.string(), "--seed", "7",
                                     "--seconds", std::to_string(seconds), "--input", input.string()};
    return e2e::SpawnGame(std::move(argv), log.string(), env);
  }
  int m_spawned = 0;
};

TEST_F(KillAtEachWrite, TheStoreHoldsTheOldRoomOrTheNewNeverAMix) {
#ifndef SCHOOLTOWN_TEST_HOOKS
  GTEST_SKIP() << "the kill hook exists in test builds only";
#else
  // The room as a first visit left it: the "old" state.
  Script first = NewScript();
  first.Play().EnterRoom(kRoom).LeaveRoom(kRoom, 2.0);
  RunResult base = Run(first, 20);
  ASSERT_EQ(base.exitCode, 0);
  const fs::path baseDir = m_dir / "base";
  fs::copy(DataDir(), baseDir, fs::copy_options::recursive);

  // The second visit moves the apple and takes a character out of the drawer, leaves, and
  // enters another room (one more write after the leaving's).
  Script second = NewScript();
  second.Play().EnterRoom(kRoom);
  second.DragObject(kRoom, 2.0, "Restaurant_Apple_5", 0.3 * m_width, 0.3 * m_height, 0.4);
  second.TapObject(kRoom, 3.0, "Canvas/Open");
  second.DragObject(kRoom, 4.0, "Kid01", 0.6 * m_width, 0.8 * m_height, 0.6);
  second.LeaveRoom(kRoom, 7.0);
  second.EnterRoom("PlayGround");
  const double seconds = 30;

  const fs::path newDir = m_dir / "new";
  fs::copy(baseDir, newDir, fs::copy_options::recursive);
  const fs::path listLog = m_dir / "writes.txt";
  ASSERT_EQ(e2e::WaitForExit(Spawn(newDir, second, seconds, {"SCHOOLTOWN_PREFS_WRITE_LOG=1"}, listLog)), 0);
  const auto before = RoomKeys(baseDir);
  const auto after = RoomKeys(newDir);
  ASSERT_EQ(before.size(), kRoomKeys.size());
  ASSERT_NE(before, after) << "the second visit changed nothing";
  ASSERT_NE(Json::parse(after.at("human" + kRoom + "info"), nullptr, false).dump().find("\"onScroll\":false"),
            std::string::npos)
      << "the character stayed in the drawer";

  // The write points of the leaving: from its first write of a room key to its commit, and the
  // first write after that.
  std::vector<long> points;
  {
    std::ifstream in(listLog);
    std::vector<std::pair<long, std::string>> writes;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("prefs-write ", 0) != 0) continue;
      std::istringstream fields(line.substr(12));
      long n = 0;
      std::string op, key;
      fields >> n >> op;
      std::getline(fields >> std::ws, key);
      writes.emplace_back(n, op + " " + key);
    }
    std::size_t start = writes.size();
    for (std::size_t i = 0; i < writes.size(); ++i)
      if (writes[i].second == "set " + kRoomKeys[1]) start = i;  // the last one: the leaving's
    ASSERT_LT(start, writes.size()) << "no write of the room's placements was seen";
    for (std::size_t i = start; i < writes.size(); ++i) {
      points.push_back(writes[i].first);
      if (writes[i].second == "commit ") {
        if (i + 1 < writes.size()) points.push_back(writes[i + 1].first);
        break;
      }
    }
  }
  ASSERT_GE(points.size(), 5u) << "the leaving writes four keys and commits";

  std::vector<std::pair<long, pid_t>> runs;
  for (long n : points) {
    const fs::path dir = m_dir / ("killed-at-" + std::to_string(n));
    fs::copy(baseDir, dir, fs::copy_options::recursive);
    runs.emplace_back(n, Spawn(dir, second, seconds, {"SCHOOLTOWN_PREFS_KILL_AT=" + std::to_string(n)},
                               m_dir / ("killed-at-" + std::to_string(n) + ".txt")));
  }
  int sawOld = 0, sawNew = 0;
  for (auto [n, pid] : runs) {
    SCOPED_TRACE("killed before write " + std::to_string(n));
    EXPECT_EQ(e2e::WaitForExit(pid), 128 + SIGKILL);
    const auto stored = RoomKeys(m_dir / ("killed-at-" + std::to_string(n)));
    const bool old = stored == before, fresh = stored == after;
    sawOld += old;
    sawNew += fresh;
    EXPECT_TRUE(old || fresh) << "a mix of the old and the new room";
    std::multiset<std::string> ids;
    CollectIds(Json::parse(stored.at(kRoom + "info"), nullptr, false), ids);
    CollectIds(Json::parse(stored.at("humaninfo"), nullptr, false), ids);
    for (const auto& id : std::set<std::string>(ids.begin(), ids.end()))
      EXPECT_EQ(ids.count(id), 1u) << id << " is stored twice";
  }
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0) << "no kill came after the leaving's commit";
#endif
}

}  // namespace
