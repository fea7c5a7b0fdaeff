/*
 * Places the carousel on its first frame and turns a click on the current card into a scene load,
 * or into a tile click for "tuijian".
 */
#include "Scripts/View/GameList.h"

#include <cmath>

#include "Scripts/Map/MapNav.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace Rindle::View {

using Rindle::Map::MapNav;
using Rindle::Map::SceneOfEntry;

void GameList::OnEnable() {
  ChooseTile(3);
  // Skipped until OnFirstFrame has set the spin and curIndex.
  if (isStart) UpdateCurrent();
}

void GameList::OnFirstFrame() {
  Move = -static_cast<float>(count()) * hGap;
  m_spin = Move;
  curIndex = Wrap(1);
  isStart = true;
}

void GameList::LogSnapRequest() { engine::Log::Error("UpEndPos---->curIndex" + std::to_string(curIndex)); }

void GameList::ResetcurIndex() {
  // Counting down lets the higher index win when two cards qualify, such as 4 over 3; with no
  // match curIndex keeps its value.
  for (int i = count() - 1; i >= 0; --i) {
    engine::Transform* card = children[static_cast<size_t>(i)].get();
    if (card && std::fabs(AnchoredX(card)) < hGap) {
      curIndex = i;
      return;
    }
  }
}

void GameList::DoClick() {
  if (curIndex < 0 || curIndex >= static_cast<int>(roomNames.size())) return;
  const std::string entry = roomNames[static_cast<size_t>(curIndex)];
  if (entry == "tuijian") {
    if (tuijianItem && tuijianIndex >= 0 && tuijianIndex < tuijianItem->childCount())
      MapNav::TileClick(tuijianItem->GetChild(tuijianIndex));
    // Returns even when tuijianIndex is out of range, so "tuijian" never reaches the scene load.
    return;
  }
  std::string scene = SceneOfEntry(entry);
  if (Rindle::Map::HasGameSounds(scene)) MapNav::LoadGroup("Game/" + scene);
  MapNav::Load(scene, false);
  MapNav::StartMiniScene() = MapNav::Now();
  MapNav::RemoveName() = entry;
  // Cleared first, so the list holds exactly this one index.
  MapNav::MiniIndex().clear();
  MapNav::MiniIndex().push_back(curIndex);
  MapNav::CanMiniGame() = true;
}

void GameList::OnOpenStart() {
  engine::SceneManager::LoadScene("Start");
  MapNav::Target("Start");
  MapNav::StopBgm();
}

}  // namespace Rindle::View
