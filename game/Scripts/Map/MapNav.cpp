#include "Scripts/Map/MapNav.h"

namespace Rindle::Map {

MapNav::Book& MapNav::Bookkeeping() {
  static Book local;
  return book ? book() : local;
}

void MapNav::Reset() {
  LoadingScene = nullptr;
  LoadingFinish = nullptr;
  NowScene = nullptr;
  TargetScene = nullptr;
  SetTargetScene = nullptr;
  AddOnDestroy = nullptr;
  RemoveOnDestroy = nullptr;
  AddOnCompleted = nullptr;
  RemoveOnCompleted = nullptr;
  book = nullptr;
  Bookkeeping() = Book();
  PlayBGM = nullptr;
  StopBGM = nullptr;
  PauseBGM = nullptr;
  LoadSound = nullptr;
  UnLoadSound = nullptr;
  TranslatedIntoCN = nullptr;
  CleanGameData = nullptr;
  HasScene = nullptr;
  CreateViewStack = nullptr;
  RecItemClick = nullptr;
  RebuildTitle = nullptr;
}

std::string SceneOfEntry(const std::string& entry) {
  std::string s = entry;
  for (size_t at = s.find("_mi"); at != std::string::npos; at = s.find("_mi")) s.erase(at, 3);
  return s;
}

bool HasGameSounds(const std::string& scene) {
  return scene == "testing" || scene == "Piano" || scene == "Cooking" || scene == "Basketball" || scene == "ArtRoom";
}

}  // namespace Rindle::Map
