/*
 * Picks one next place when the panel is enabled, shows it, and acts on the play or close button.
 * OnEnable leaves its choice in index, which OnPlay later uses to look up the entry to load.
 * MapNav::RemoveName links one showing to the next: OnPlay writes it when a mini-game is chosen,
 * OnEnable keeps that entry out of the mini-game draw, and leaving for a room or the map uses it
 * to unload sounds. A second view turns buttons into scene loaders through their object names.
 */
#include "Scripts/View/backRec.h"

#include "Scripts/Manager/FirbaseManager.h"
#include "Scripts/Map/MapNav.h"
#include "Scripts/View/CarouselText.h"
#include "engine/core/Registry.h"
#include "engine/platform/Random.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::View {

using Rindle::Map::MapNav;
using Rindle::Map::SceneOfEntry;

void backRec::VisitFields(engine::FieldVisitor& v) {
  BaseView::VisitFields(v);
  v.Field("image", image);
  v.Field("button", button);
  v.Field("sprites", sprites);
  v.Field("roomNameS", roomNameS);
  v.Field("text", text);
  v.Field("SceneTitle", SceneTitle);
  v.Field("en", en);
  v.Field("ch", ch);
}

void backRec::OnEnable() {
  const std::string& removed = MapNav::RemoveName();
  // Stores positions, not names, because the names, pictures and titles are parallel lists. With
  // nine entries and the one at 7 in RemoveName, positions 0 to 6 and 8 are added.
  for (int i = 0; i < static_cast<int>(roomNameS.size()); ++i)
    if (roomNameS[static_cast<size_t>(i)] != removed) RandomRoomS.push_back(i);
  // Without mini-games the draw covers the leading rooms only, at most seven. An empty list still
  // gives index 0, which OnPlay rejects.
  int rooms = std::min<int>(RoomCount, static_cast<int>(roomNameS.size()));
  if (MapNav::CanMiniGame() && !RandomRoomS.empty()) {
    index = RandomRoomS[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(RandomRoomS.size())))];
  } else {
    // Only real entries are drawn, so every list read by the index stays in range.
    index = engine::Random::Range(0, std::max(rooms, 1));
  }
  // A title list may be shorter than the room list; a missing title becomes empty text instead of
  // an out-of-range read.
  auto at = [](const std::vector<std::string>& list, int i) { return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : std::string(); };
  if (index >= RoomCount) {
    if (SceneTitle) SceneTitle->SetActive(false);
  } else {
    if (text) text->SetText(LanguageNameIsChinese() ? at(ch, index) : at(en, index));
    if (SceneTitle) SceneTitle->SetActive(true);
  }
  if (image && index >= 0 && index < static_cast<int>(sprites.size())) image->SetSprite(sprites[static_cast<size_t>(index)]);
}

void backRec::Start() {
  engine::Ref<backRec> me = this;
  if (button)
    button->onClick.AddListener([me] {
      if (me) me->OnPlay();
    });
  // The template's close button stands for the editor binding to ClosePanel.
  if (engine::Transform* close = transform()->Find("Close")) {
    if (auto* b = close->GetComponent<engine::UI::Button>())
      b->onClick.AddListener([me] {
        if (me) me->ClosePanel();
      });
  }
}

void backRec::OnPlay() {
  if (index < 0 || index >= static_cast<int>(roomNameS.size())) return;
  const std::string entry = roomNameS[static_cast<size_t>(index)];
  std::string name = SceneOfEntry(entry);
  if (index < RoomCount) {
    MapNav::CurIndex() = index;
    Rindle::Manager::FirbaseManager::Instance()->LogEvent(MapNav::CN(name), true);
    MapNav::Load(name, false);
    MapNav::StopBgm();
    std::string played = SceneOfEntry(MapNav::RemoveName());
    if (Rindle::Map::HasGameSounds(played)) MapNav::UnLoadGroup("Game/" + played);
    MapNav::CloseView(UIViewID());
    // The chosen room is already on its way; asking for the map afterwards would either be
    // ignored or take the child out of the room again, so the ad's continuation does nothing.
    MapNav::Interstitial([] {});
    return;
  }
  if (Rindle::Map::HasGameSounds(name)) MapNav::LoadGroup("Game/" + name);
  // Keeps the full entry, not the scene name, because OnEnable compares it with roomNameS.
  MapNav::RemoveName() = entry;
  MapNav::Load(name, false);
}

void backRec::ClosePanel() {
  // The map is requested from the ad's continuation, after the view is closed. When the map is
  // already the target, the panel only shrinks to zero over 0.2 seconds.
  if (MapNav::Target() != "Map") {
    std::string played = SceneOfEntry(MapNav::RemoveName());
    if (Rindle::Map::HasGameSounds(played)) MapNav::UnLoadGroup("Game/" + played);
    MapNav::CloseView(UIViewID());
    MapNav::Interstitial([] {
      MapNav::Load("Map", false);
      Rindle::Manager::FirbaseManager::Instance()->LogEvent("退出美术室小游戏！");
    });
    return;
  }
  engine::DOScale(transform(), 0.0f, 0.2f);
}

void MapTestView::OnCreated() {
  BaseView::OnCreated();
  std::vector<engine::UI::Button*> found = gameObject()->GetComponentsInChildren<engine::UI::Button>(true);
  for (engine::UI::Button* b : found) {
    std::string name = b->gameObject()->name();
    if (name == "Close") {
      engine::Ref<MapTestView> me = this;
      b->onClick.AddListener([me] {
        if (me) MapNav::CloseView(me->UIViewID());
      });
    } else {
      // The name is captured by value, as the loop's variable is gone by the time of a click.
      b->onClick.AddListener([name] {
        MapNav::Load(name, false);
        MapNav::StopBgm();
      });
    }
  }
}

}  // namespace Rindle::View
