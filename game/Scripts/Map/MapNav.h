#pragma once
// What the town map, the title screen and the map's carousels ask of the shared managers (scene
// flow, sound, rooms, view stack), gathered in one place. Each entry is a function that the
// game wires to its manager; tests put recorders in their place. Entries left empty do nothing
// (a query answers its type's default).
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class Transform;
}

namespace Rindle::Map {

using SceneListener = std::function<void(const std::string& left, const std::string& entered)>;

struct MapNav {
  // Scene flow (the loading manager).
  static inline std::function<void(const std::string& scene, bool miniGame)> LoadingScene;
  static inline std::function<void()> LoadingFinish;
  static inline std::function<std::string()> NowScene;
  static inline std::function<std::string()> TargetScene;
  static inline std::function<void(const std::string&)> SetTargetScene;
  // Subscriptions to the transition events; the returned id unsubscribes.
  static inline std::function<int(SceneListener)> AddOnDestroy;
  static inline std::function<void(int)> RemoveOnDestroy;
  static inline std::function<int(SceneListener)> AddOnCompleted;
  static inline std::function<void(int)> RemoveOnCompleted;

  // Bookkeeping the carousels and the next-room panel share with the loading manager.
  struct Book {
    int curIndex = 0;
    std::string RemoveName;
    std::string StartMiniScene;
    std::vector<int> MiniIndex;
    bool canMiniGame = false;
  };
  static inline std::function<Book&()> book;
  static Book& Bookkeeping();

  // Sound.
  static inline std::function<void(const std::string&)> PlayBGM;
  static inline std::function<void()> StopBGM;
  static inline std::function<void()> PauseBGM;
  static inline std::function<void(const std::string&)> LoadSound;
  static inline std::function<void(const std::string&)> UnLoadSound;

  // Rooms.
  static inline std::function<std::string(const std::string&)> TranslatedIntoCN;
  static inline std::function<void()> CleanGameData;
  static inline std::function<bool(const std::string&)> HasScene;

  // Home from the map arrived on the title: the old title controller goes, a new one is made.
  static inline std::function<void()> RebuildTitle;
  // A recommended-app tile's click (the tile's own behaviour runs it).
  static inline std::function<void(engine::Transform*)> RecItemClick;

  // The scene's view stack on its canvas, handed to the hub (which disposes the previous one).
  static inline std::function<void(engine::Canvas*, const std::string&)> CreateViewStack;

  // Calls that tolerate empty entries.
  static void Load(const std::string& scene, bool miniGame) { if (LoadingScene) LoadingScene(scene, miniGame); }
  static void Finish() { if (LoadingFinish) LoadingFinish(); }
  static std::string Now() { return NowScene ? NowScene() : std::string(); }
  static std::string Target() { return TargetScene ? TargetScene() : std::string(); }
  static void Target(const std::string& s) { if (SetTargetScene) SetTargetScene(s); }
  static int OnDestroy(SceneListener l) { return AddOnDestroy ? AddOnDestroy(std::move(l)) : 0; }
  static void OffDestroy(int id) { if (RemoveOnDestroy) RemoveOnDestroy(id); }
  static int OnCompleted(SceneListener l) { return AddOnCompleted ? AddOnCompleted(std::move(l)) : 0; }
  static void OffCompleted(int id) { if (RemoveOnCompleted) RemoveOnCompleted(id); }
  static void Bgm(const std::string& name) { if (PlayBGM) PlayBGM(name); }
  static void StopBgm() { if (StopBGM) StopBGM(); }
  static void PauseBgm() { if (PauseBGM) PauseBGM(); }
  static void LoadGroup(const std::string& g) { if (LoadSound) LoadSound(g); }
  static void UnLoadGroup(const std::string& g) { if (UnLoadSound) UnLoadSound(g); }
  static std::string CN(const std::string& scene) { return TranslatedIntoCN ? TranslatedIntoCN(scene) : scene; }
  static void Clean() { if (CleanGameData) CleanGameData(); }
  static bool IsRoom(const std::string& scene) { return HasScene && HasScene(scene); }
  static void ViewStack(engine::Canvas* c, const std::string& name) { if (CreateViewStack) CreateViewStack(c, name); }

  static void NewTitle() { if (RebuildTitle) RebuildTitle(); }
  static void TileClick(engine::Transform* tile) { if (RecItemClick && tile) RecItemClick(tile); }

  // Empties every entry (tests).
  static void Reset();
};

// The entry name without its "_mi" mark: the scene it stands for.
std::string SceneOfEntry(const std::string& entry);
// The mini-games whose sound group is loaded before they start.
bool HasGameSounds(const std::string& scene);

}  // namespace Rindle::Map
