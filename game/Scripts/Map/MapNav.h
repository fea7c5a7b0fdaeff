#pragma once
// What the town map, the title screen and the map's carousels ask of the shared managers (scene
// flow, sound, rooms, view stack), gathered in one place. Each call goes to its manager; a test
// may set the matching entry to record or fake it instead. Keeping these in one place lets the
// map's screens be tried without building every manager of the game.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class Transform;
}  // namespace engine

namespace Rindle::Map {

using SceneListener = std::function<void(const std::string& left, const std::string& entered)>;

struct MapNav {
  // Replacements; empty entries use the managers.
  static inline std::function<void(const std::string& scene, bool miniGame)> LoadingScene;
  static inline std::function<void()> LoadingFinish;
  static inline std::function<std::string()> NowScene;
  static inline std::function<std::string()> TargetScene;
  static inline std::function<void(const std::string&)> SetTargetScene;
  static inline std::function<int(SceneListener)> AddOnDestroy;
  static inline std::function<void(int)> RemoveOnDestroy;
  static inline std::function<int(SceneListener)> AddOnCompleted;
  static inline std::function<void(int)> RemoveOnCompleted;
  static inline std::function<void(const std::string&)> PlayBGM;
  static inline std::function<void()> StopBGM;
  static inline std::function<void()> PauseBGM;
  static inline std::function<void(const std::string&)> LoadSound;
  static inline std::function<void(const std::string&)> UnLoadSound;
  static inline std::function<std::string(const std::string&)> TranslatedIntoCN;
  static inline std::function<void()> CleanGameData;
  static inline std::function<bool(const std::string&)> HasScene;
  static inline std::function<void(engine::Canvas*, const std::string&)> CreateViewStack;
  // Home from the map arrived on the title: the old title controller goes, a new one is made.
  static inline std::function<void()> RebuildTitle;
  // The current scene's view stack: close a view by its id.
  static inline std::function<void(const std::string&)> CloseViewById;
  // The interstitial, then the continuation (at once when none shows).
  static inline std::function<void(std::function<void()>)> ShowInterstitial;
  // A recommended-app tile's click.
  static inline std::function<void(engine::Transform*)> RecItemClick;

  // The loading manager's bookkeeping for the carousels and the next-room panel
  // (curIndex, RemoveName, StartMiniScene, MiniIndex, canMiniGame).
  struct Book {
    int curIndex = 0;
    std::string RemoveName;
    std::string StartMiniScene;
    std::vector<int> MiniIndex;
    bool canMiniGame = false;
  };
  // When set, the bookkeeping lives here instead of in the loading manager.
  static inline Book* testBook = nullptr;
  static int& CurIndex();
  static std::string& RemoveName();
  static std::string& StartMiniScene();
  static std::vector<int>& MiniIndex();
  static bool& CanMiniGame();

  static void Load(const std::string& scene, bool miniGame);
  static void Finish();
  static std::string Now();
  static std::string Target();
  static void Target(const std::string& s);
  static int OnDestroy(SceneListener l);
  static void OffDestroy(int id);
  static int OnCompleted(SceneListener l);
  static void OffCompleted(int id);
  static void Bgm(const std::string& name);
  static void StopBgm();
  static void PauseBgm();
  static void LoadGroup(const std::string& g);
  static void UnLoadGroup(const std::string& g);
  static std::string CN(const std::string& scene);
  static void Clean();
  static bool IsRoom(const std::string& scene);
  static void ViewStack(engine::Canvas* c, const std::string& name);
  static void NewTitle();
  static void CloseView(const std::string& id);
  static void Interstitial(std::function<void()> then);
  static void TileClick(engine::Transform* tile);

  // Empties every replacement (tests).
  static void Reset();
};

// The entry name without its "_mi" mark: the scene it stands for.
std::string SceneOfEntry(const std::string& entry);
// The mini-games whose sound group is loaded before they start.
bool HasGameSounds(const std::string& scene);

}  // namespace Rindle::Map
