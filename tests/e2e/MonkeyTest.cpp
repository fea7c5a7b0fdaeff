// A monkey: seeded random taps, drags, holds and back presses over the title, the map and
// the rooms, then a second process that enters every room and must build each from what the
// first one saved. The input is generated from a fixed seed and the game runs on its fixed
// step, so a run is the same every time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Harness.h"

namespace {

using e2e::E2E;
using e2e::Json;
using e2e::RunResult;
using e2e::Script;

// xorshift64*: the same numbers on every platform and standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  std::uint64_t Next() {
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return m_state * 0x2545F4914F6CDD1Dull;
  }
  double Real(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(Next() >> 11) / 9007199254740992.0; }
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
  bool Chance(double p) { return Real(0, 1) < p; }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(Int(0, static_cast<int>(v.size()) - 1))];
  }

 private:
  std::uint64_t m_state;
};

std::vector<std::string> ShippedIds(const std::string& file) {
  std::ifstream in(std::string(SCHOOLTOWN_ASSETS_DIR) + "/Resources/TextAsset/DefaultInfo/" + file + ".json");
  Json array = Json::parse(in, nullptr, false);
  std::vector<std::string> ids;
  if (array.is_array())
    for (const auto& r : array)
      if (r.is_object() && r.contains("instanceId") && r.value("componetType", 0) != 6)
        ids.push_back(r["instanceId"].get<std::string>());
  return ids;
}

// The scenes a generated script leads through and the game time it should take.
struct Plan {
  Script script;
  std::vector<std::string> scenes;
  double seconds = 0;
};

Plan MakeMonkey(std::uint64_t seed, int width, int height, double budget) {
  Random rnd(seed);
  Plan plan{Script(width, height), {"Logo", "Start", "Map"}, 8.5};
  const double viewTop = height - e2e::BannerHeight(height);
  auto point = [&](double margin) {
    // A point of the room's viewport off the Back button (top left) and off the band the
    // rooms' mini-game buttons sit in, wherever the camera has panned: a game opened leaves
    // the monkey's plan.
    for (;;) {
      double x = rnd.Real(margin, width - margin), y = rnd.Real(margin, viewTop - margin);
      const bool back = x < 0.12 * width && y > viewTop * 0.6;
      const bool games = y > viewTop * 0.64 && y < viewTop * 0.84;
      if (!back && !games) return std::pair{x, y};
    }
  };
  plan.script.Play();
  std::string room = rnd.Pick(e2e::Rooms());
  bool fromTitle = true;
  int mapVisits = 0;
  while (plan.seconds < budget) {
    // The map: now and then Home to the title and back; else a swipe of the room carousel, a
    // press on the reset spot (now and then long enough to reset every room), a back press.
    // Then a room spot.
    double t = plan.script.CloseNextRoom(0.6);
    if (!fromTitle && rnd.Chance(0.2)) {
      plan.script.TapObject("Map", t, "Canvas/RoomPanel/Home").Play();
      plan.scenes.insert(plan.scenes.end(), {"Start", "Map"});
      plan.seconds += 6.0;
    } else {
      if (rnd.Chance(0.4)) {
        double dx = (rnd.Chance(0.5) ? 1 : -1) * rnd.Real(0.3, 0.45) * width;
        plan.script.DragObject("Map", t, "Canvas/RoomPanel/RoomList", width / 2.0 + dx, viewTop / 2.0,
                               rnd.Real(0.1, 0.6));
        t += 2.0;
      }
      // Resets only early on (one for sure on the third visit of the map), so that most rooms
      // hold the monkey's leavings at the end.
      const bool forced = ++mapVisits == 3;
      if (forced || rnd.Chance(0.25)) {
        const bool reset = forced || (plan.seconds < 0.6 * budget && rnd.Chance(0.3));
        double hold = reset ? rnd.Real(1.2, 1.6) : rnd.Real(0.1, 0.8);
        plan.script.Hold("Map", t, "Canvas/Recover", hold);
        t += hold + 1.0;
      }
      if (rnd.Chance(0.2)) {
        plan.script.Back("Map", t);
        t += 1.0;
      }
    }
    plan.script.TapObject("Map", t, "Canvas/RoomPanel/Close");
    t += 0.4;
    plan.script.TapObject("Map", t, "map/" + room + "_mi");
    plan.scenes.push_back(room);
    plan.seconds += t + 2.0;

    // The room: drags of its objects and characters by name, taps and drags anywhere in its
    // view, the drawer's button, back presses.
    // Not the game buttons: a game opened leaves the monkey's plan, and the microscope's view
    // covers the room's Back button (the games have their own runs).
    std::vector<std::string> objects = ShippedIds(room);
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const std::string& id) {
                                   return id.find("GameButton") != std::string::npos ||
                                          id.find("GermButton") != std::string::npos;
                                 }),
                  objects.end());
    const std::vector<std::string> kids = ShippedIds("humanInfo");
    // A room takes touches once its loading panel has gone (up to ~2.7 s after it opens);
    // earlier steps would all land on the panel and never reach a prop.
    t = 3.0;
    const int actions = rnd.Int(5, 14);
    for (int i = 0; i < actions; ++i) {
      const double kind = rnd.Real(0, 1);
      const double duration = rnd.Real(0.1, 1.0);
      auto [x, y] = point(3);
      if (kind < 0.35) {
        plan.script.DragObject(room, t, rnd.Pick(objects), x, y, duration);
      } else if (kind < 0.45) {
        plan.script.DragObject(room, t, rnd.Pick(kids), x, y, duration);
      } else if (kind < 0.65) {
        auto [x1, y1] = point(3);
        plan.script.Drag(room, t, x, y, x1, y1, duration);
      } else if (kind < 0.85) {
        plan.script.Tap(room, t, x, y);
      } else if (kind < 0.95) {
        // The drawer's Open or Close button, whichever shows, at the bottom left.
        plan.script.Tap(room, t, 110 * viewTop / 1080, 40 * viewTop / 1080);
      } else {
        plan.script.Back(room, t);
      }
      t += duration + rnd.Real(0.2, 1.2);
    }
    plan.script.LeaveRoom(room, t);
    plan.scenes.push_back("Map");
    plan.seconds += t + 2.5;

    fromTitle = false;
    room = rnd.Pick(e2e::Rooms());
  }
  return plan;
}

// One seed plays long; the others play shorter roads, so that several different games are
// tried while CI stays quick. Each run names its seed in its output and in every failure.
struct Seed {
  std::uint64_t seed;
  double seconds;  // of game time
};

void PrintTo(const Seed& s, std::ostream* os) { *os << "seed " << s.seed << ", " << s.seconds << " s"; }

// The smallest screen keeps ten minutes of drawing within a few minutes under the
// sanitizers.
class Monkey : public E2E, public ::testing::WithParamInterface<Seed> {
 protected:
  void SetUp() override {
    E2E::SetUp();
    m_width = 96;
    m_height = 54;
  }
};

// SCHOOLTOWN_MONKEY_SECONDS changes every seed's game time for a longer or shorter run by hand.
double MonkeySeconds(double planned) {
  if (const char* s = std::getenv("SCHOOLTOWN_MONKEY_SECONDS"); s && std::atof(s) > 0) return std::atof(s);
  return planned;
}

TEST_P(Monkey, RandomPlayEndsCleanlyAndEveryRoomBuildsFromWhatItSaved) {
  const std::uint64_t seed = GetParam().seed;
  const double budget = MonkeySeconds(GetParam().seconds);
  std::printf("monkey seed %llu: %.0f s of game time (folder %s)\n", static_cast<unsigned long long>(seed), budget,
              m_dir.string().c_str());
  std::fflush(stdout);
  SCOPED_TRACE("monkey seed " + std::to_string(seed));
  Plan plan = MakeMonkey(seed, m_width, m_height, budget);
  // A long road goes through every room, so that the second run rebuilds each from something
  // the monkey left.
  if (budget >= 600)
    for (const std::string& room : e2e::Rooms())
      ASSERT_NE(std::count(plan.scenes.begin(), plan.scenes.end(), room), 0) << room;
  RunResult run = Run(plan.script, plan.seconds * 1.15 + 10);
  ASSERT_EQ(run.exitCode, 0) << "seed " << seed << " ended with code " << run.exitCode << ":\n"
                             << run.stderrText.substr(0, 4000);
  // Objects the monkey dragged may have gone into a hand, onto a head or into the bin by the
  // time a later step asks for them by name. A room's mini-game button asks for its game's
  // scene, which a build may not have yet; the loading manager then gives the room back.
  std::vector<std::string> allowed = {"not found; step skipped"};
  for (const char* game : {"Basketball", "Cooking", "ArtRoom", "Piano", "testing", "Light", "Office"})
    allowed.push_back(std::string("couldn't be loaded: no file Scenes/") + game + ".json");
  EXPECT_EQ(e2e::FaultLines(run, allowed), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(run, allowed));
  EXPECT_EQ(run.Scenes(), plan.scenes) << "the monkey lost its way";
  // The room steps reach the props (not only the loading panel): some prop played its own
  // sound, beyond the pick-up clicks and the background music.
  int propSounds = 0;
  for (const auto& line : run.trace) {
    const std::string name = line.value("name", "");
    if (line.value("kind", "") == "sound" && line.value("played", false) && name.rfind("点击物品效果", 0) != 0 &&
        name.rfind("0", 0) != 0 && name.rfind("bgm", 0) != 0)
      ++propSounds;
  }
  EXPECT_GT(propSounds, 0) << "no prop of any room answered the monkey";

  // A second process enters every room and leaves it untouched: each room builds from its
  // stored records and stores the same records again.
  Script visit = NewScript();
  visit.Play();
  std::vector<std::string> scenes = {"Logo", "Start", "Map"};
  for (const std::string& room : e2e::Rooms()) {
    // Back once the room has loaded its objects' pictures (one a frame).
    visit.EnterRoom(room).LeaveRoom(room, 3.0);
    scenes.insert(scenes.end(), {room, "Map"});
  }
  RunResult again = Run(visit, 70);
  ASSERT_EQ(again.exitCode, 0) << "after seed " << seed << ", code " << again.exitCode << ":\n"
                               << again.stderrText.substr(0, 4000);
  EXPECT_EQ(again.Scenes(), scenes);
  EXPECT_EQ(e2e::FaultLines(again), std::vector<std::string>{}) << e2e::Joined(e2e::FaultLines(again));
  for (const std::string& room : e2e::Rooms()) {
    SCOPED_TRACE(room);
    if (!run.HasKey(e2e::RecordsKey(room))) continue;  // never left, or reset since
    auto before = run.Objects(room);
    auto after = again.Objects(room);
    std::set<std::string> idsBefore, idsAfter;
    for (const auto& [id, r] : before) idsBefore.insert(id);
    for (const auto& [id, r] : after) idsAfter.insert(id);
    EXPECT_EQ(idsAfter, idsBefore);
    for (const auto& [id, r] : before) {
      if (!after.count(id)) continue;
      const Json& a = after[id];
      EXPECT_EQ(a.value("parentId", ""), r.value("parentId", "")) << id;
      EXPECT_EQ(a.value("containerId", ""), r.value("containerId", "")) << id;
      auto p = e2e::LocalPosition(r), q = e2e::LocalPosition(a);
      // A blackboard tool or spray can left bobbing is stored mid-bob and comes back at the rest
      // height it keeps in "spos".
      if (r.contains("spos") && r["spos"].is_number()) {
        const double rest = r["spos"].get<double>();
        if (p[1] - rest >= -1e-3 && p[1] - rest <= 0.5 + 1e-3) p[1] = rest;
      }
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], p[k], 1e-3) << id << " axis " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seed, Monkey,
                         ::testing::Values(Seed{20261226u, 600}, Seed{1u, 150}, Seed{77u, 150}, Seed{4242u, 150},
                                           Seed{900001u, 150}, Seed{31337u, 150}),
                         [](const ::testing::TestParamInfo<Seed>& info) { return std::to_string(info.param.seed); });

// ---- the mini-games ----------------------------------------------------------------------
// A second monkey plays the games a room's button opens: random taps and drags anywhere in the
// game's view (off its Back button), then Back, in a seeded order of the five. The microscope's
// view is shown over the laboratory; it covers the room's Back, so the monkey ends by tapping
// every germ, which closes it.

struct RoomGame {
  std::string room;
  std::string scene;  // "" for the microscope
  std::string back;
};

Plan MakeGameMonkey(std::uint64_t seed, int width, int height) {
  Random rnd(seed);
  std::vector<RoomGame> games = {{"PlayGround", "Basketball", "Canvas/Back"},
                                 {"Restaurant", "Cooking", "Canvas/Back"},
                                 {"ClassRoom", "testing", "Canvas/Button"},
                                 {"Laboratory", "Light", "Canvas/Back"},
                                 {"Laboratory", "", ""}};
  for (std::size_t i = games.size() - 1; i > 0; --i)
    std::swap(games[i], games[static_cast<std::size_t>(rnd.Int(0, static_cast<int>(i)))]);
  Plan plan{Script(width, height), {"Logo", "Start", "Map"}, 8.5};
  const double viewTop = height - e2e::BannerHeight(height);
  // Anywhere below the banner but off the Back button (top left); over the microscope, beside
  // its lens, so that the germs are left for the taps by name.
  bool besideLens = false;
  auto point = [&] {
    for (;;) {
      double x = rnd.Real(2, width - 2), y = rnd.Real(2, viewTop - 2);
      if (x < 0.12 * width && y > viewTop * 0.7) continue;
      if (besideLens && std::fabs(x - width / 2.0) < 0.45 * height) continue;
      return std::pair{x, y};
    }
  };
  // Short visits: the classroom test ends by itself at 30 s, and three goals would end the ball
  // game, either of which would leave before the monkey's Back.
  auto play = [&](const std::string& scene, double t) {
    const int actions = rnd.Int(4, 9);
    for (int i = 0; i < actions; ++i) {
      const double duration = rnd.Real(0.1, 0.6);
      auto [x, y] = point();
      if (rnd.Chance(0.45)) {
        plan.script.Tap(scene, t, x, y);
      } else {
        auto [x1, y1] = point();
        plan.script.Drag(scene, t, x, y, x1, y1, duration);
      }
      t += duration + rnd.Real(0.2, 0.6);
    }
    return t;
  };
  plan.script.Play();
  for (const RoomGame& g : games) {
    plan.script.EnterRoom(g.room);
    plan.scenes.push_back(g.room);
    plan.seconds += 1.4 + 2.0;
    double t = 3.0;
    if (g.scene.empty()) {
      plan.script.TapObject(g.room, t, "实验室细菌游戏按钮");
      besideLens = true;
      t = play(g.room, t + 1.5);
      besideLens = false;
      for (const char* germ : {"bacteria_a0", "bacteria_b1", "bacteria_c2", "bacteria_d3", "bacteria_e4", "bacteria_f0",
                               "bacteria_g1", "bacteria_h2"}) {
        plan.script.TapObject(g.room, t, germ);
        t += 0.3;
      }
      t += 5.0;  // the fireworks, then the view closes
    } else {
      plan.script.TapObject(g.room, t, "小游戏按键");
      plan.scenes.push_back(g.scene);
      plan.seconds += t + 2.0;
      t = play(g.scene, 2.0);
      plan.script.TapObject(g.scene, t, g.back);
      plan.script.Tap(g.scene, t + 0.3, width - 2, height - 2);  // closes the interstitial
      plan.scenes.push_back(g.room);
      plan.seconds += t + 2.5;
      t = 3.0;
    }
    plan.script.LeaveRoom(g.room, t);
    plan.scenes.push_back("Map");
    plan.seconds += t + 2.5;
  }
  return plan;
}

class GameMonkey : public E2E, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(GameMonkey, RandomPlayInEveryGameEndsCleanlyAndBackLeadsHome) {
  const std::uint64_t seed = GetParam();
  std::printf("game monkey seed %llu (folder %s)\n", static_cast<unsigned long long>(seed), m_dir.string().c_str());
  std::fflush(stdout);
  SCOPED_TRACE("game monkey seed " + std::to_string(seed));
  Plan plan = MakeGameMonkey(seed, m_width, m_height);
  RunResult run = Run(plan.script, plan.seconds * 1.15 + 10, {"--seed", std::to_string(seed)});
  ASSERT_EQ(run.exitCode, 0) << "seed " << seed << " ended with code " << run.exitCode << ":\n"
                             << run.stderrText.substr(0, 4000);
  // A germ the monkey's taps already killed is hidden by the time the script asks for it.
  EXPECT_EQ(e2e::FaultLines(run, {"not found; step skipped"}), std::vector<std::string>{})
      << e2e::Joined(e2e::FaultLines(run, {"not found; step skipped"}));
  EXPECT_EQ(run.Scenes(), plan.scenes) << "the monkey lost its way";
}

INSTANTIATE_TEST_SUITE_P(Seed, GameMonkey, ::testing::Values(5u, 2027u),
                         [](const ::testing::TestParamInfo<std::uint64_t>& info) { return std::to_string(info.param); });

}  // namespace
