#pragma once
// What every scene mini-game does the same way: how it starts, how it tells the loading panel
// that its assets are in, the shared victory effect, and the ways out. The games share no base
// class; each controller calls these steps itself, in the order its game needs.
//
// Reaching a game. Only the loading manager changes scenes. A room's mini-game button loads the
// game's sound group (where it has one) and asks for the scene; StartMiniScene is left alone.
// The map's mini-game carousel does the same and then sets StartMiniScene = "Map", RemoveName =
// the entry ("<Scene>_mi"), MiniIndex = that entry, canMiniGame = true. The next-room panel loads
// the group of a recommended game, sets RemoveName and asks for the scene. A run started from the
// map stays a map run until the map's room carousel is shown again.
//
// Starting (in the controller's creation or first-frame hook, as its game says):
//   1. FitMainCamera();                 widen the main camera below 16:9
//   2. LogEvent(door.startEvent);       the game's start analytics event
//   3. the set-up, at once or in AfterStartDelay(...) (a pooled 0.01 s timer);
//   4. the assets: ExpectAssets(n) when the loads begin and AssetArrived(1) from their
//      callbacks (the last arrival ends the loading panel), or FinishLoading() when the game
//      waits for nothing. The scene request reset the counts to 1 expected, 0 arrived.
//   A game whose assets cannot all come (a missing picture) should still end the panel, so that
//   Back is reachable: FinishLoading() after logging what is missing.
//
// Winning: ShowVictory(onStop, order) shows "小游戏胜利" at (0, 7.2, 0); the effect lives on across
// scene loads, so its stop may come after the scene is gone. A continuation that belongs to a
// controller is wrapped in IfAlive(controller, ...), which drops it once the controller is
// destroyed or once the game is being left. Win continuations then leave by one of:
//   - LeaveTo(scene): LoadingScene(scene, false) without an interstitial (a room run's win of
//     painting, ball throwing, pizza making);
//   - Back(door): the interstitial, then WayOut(door) and the group unloaded and the exit event
//     (every Back button, and the wins of piano and classroom test);
//   - NextRoom(scene): the next-room panel of a map run, which then owns the way out (its close
//     unloads the group named by RemoveName and leaves through an interstitial to "Map").
//
// Repeated requests are harmless: the loading manager ignores a request while a transition runs
// and a request for the scene already targeted. Everything here runs on the main thread; the ad
// continuation is brought to the main thread by the ads facade.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace Rindle::Game {

// One game's doors: its scene, the room it belongs to, its sound group ("" for none) and its
// analytics events ("" where the game sends none).
struct MiniGameDoor {
  std::string scene;
  std::string room;
  std::string soundGroup;
  std::string startEvent;
  std::string exitEvent;
};

class MiniGameFrame {
 public:
  MiniGameFrame() = delete;

  static constexpr float StartDelay = 0.01f;
  static constexpr const char* VictoryEffect = "小游戏胜利";
  static engine::Vector3 VictoryPosition() { return {0.0f, 7.2f, 0.0f}; }

  // The eight games, painting first; the microscope (a view inside the laboratory) has the
  // scene name "" and no doors of its own. Door(scene) finds a row, or null.
  static const std::vector<MiniGameDoor>& Doors();
  static const MiniGameDoor* Door(std::string_view scene);
  // Door(scene), or an empty row (with an error log) for a scene that is not a mini-game.
  static const MiniGameDoor& DoorOf(std::string_view scene);

  // Start steps.
  static void FitMainCamera();
  static void LogEvent(const std::string& eventName);
  static ToolsByTovik::Timer::Timer AfterStartDelay(std::function<void()> setUp);
  static void ExpectAssets(int count);
  static void AssetArrived(int count = 1);
  static void FinishLoading();

  // StartMiniScene equals "Map": read it when the continuation runs, unless a game says
  // otherwise.
  static bool IsMapRun();
  // "Map" for a map run, else the game's room.
  static std::string WayOut(const MiniGameDoor& door);

  // The victory effect at (0, 7.2, 0), its sorting order set when given, `onStop` run when its
  // particle system has stopped. Null (and `onStop` dropped) when the effect is missing.
  static Manager::EffectManager::Info ShowVictory(std::function<void()> onStop,
                                                  std::optional<int> order = std::nullopt);
  // `then`, to be run only while `owner` still exists and its game is not being left: the
  // loading manager still targets the owner's scene (a
  // Back pressed while the victory effect plays has begun another transition, which the
  // effect's stop must not answer with a second ad or exit).
  static std::function<void()> IfAlive(engine::Behaviour* owner, std::function<void()> then);

  // Ways out.
  static void LeaveTo(const std::string& scene);
  static void UnLoadSound(const MiniGameDoor& door);
  // The interstitial through AdsManager.Show, then: LeaveTo(WayOut(door)), the sound group
  // unloaded, the exit event.
  static void Back(const MiniGameDoor& door);
  // AdsManager.Show(then) (through ShowAdSeam, which tests replace).
  static void ShowInterstitial(std::function<void()> then);
  // The next-room panel over this scene's canvas. The hub's view stack belongs to the scene it
  // was made for (a room's or the map's is disposed when that scene is left), so a mini-game
  // scene gets a stack of its own over its "Canvas" first when the hub holds none that is live.
  static void NextRoom(const std::string& scene);

  // What shows the interstitial; by default AdsManager::Show. Tests put a recorder here.
  static std::function<void(std::function<void()> then)>& ShowAdSeam();
};

}  // namespace Rindle::Game
