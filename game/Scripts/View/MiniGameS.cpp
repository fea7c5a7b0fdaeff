/*
 * Wires a panel's buttons to scenes through MapNav and shows one randomly drawn child of a second
 * holder as the recommendation. Start does all the wiring, and the listeners then work from what
 * they captured. The registration function below makes the map's view types known to the engine
 * before it installs the map hub.
 */
#include "Scripts/View/MiniGameS.h"

#include "Scripts/Map/Map.h"
#include "Scripts/Map/MapNav.h"
#include "Scripts/Map/PointerEventTrigger.h"
#include "Scripts/View/GameStartAnim.h"
#include "Scripts/View/GameList.h"
#include "Scripts/View/backRec.h"
#include "Scripts/View/RoomList.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Registry.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace Rindle::View {

using Rindle::Map::MapNav;

void MiniGameS::VisitFields(engine::FieldVisitor& v) {
  v.Field("miniGames", miniGames);
  v.Field("tuijianItem", tuijianItem);
}

void MiniGameS::Start() {
  engine::Transform* self = transform();
  // Stops at the shorter of the two: with 5 children and 3 entries, children 3 and 4 get no
  // listener.
  for (size_t i = 0; i < miniGames.size() && static_cast<int>(i) < self->childCount(); ++i) {
    auto* button = self->GetChild(static_cast<int>(i))->GetComponent<engine::UI::Button>();
    if (!button) continue;
    // Copied into the listener, so a click does not depend on miniGames staying unchanged.
    std::string entry = miniGames[i];
    button->onClick.AddListener([entry] {
      std::string scene = Rindle::Map::SceneOfEntry(entry);
      // The sound group is requested before the scene load, and only for scenes that have game
      // sounds.
      if (Rindle::Map::HasGameSounds(scene)) MapNav::LoadGroup("Game/" + scene);
      MapNav::Load(scene, false);
    });
  }
  if (auto* r = dynamic_cast<engine::RectTransform*>(self)) r->SetAnchoredPosition(engine::Vector2(-960, 611));
  if (tuijianItem) {
    engine::Transform* holder = tuijianItem.get();
    tuijianIndex = engine::Random::Range(0, holder->childCount());
    for (int i = 0; i < holder->childCount(); ++i) holder->GetChild(i)->gameObject()->SetActive(i == tuijianIndex);
    if (auto* button = holder->GetComponent<engine::UI::Button>()) {
      engine::Ref<MiniGameS> me = this;
      button->onClick.AddListener([me] {
        if (!me || !me->tuijianItem) return;
        engine::Transform* h = me->tuijianItem.get();
        // The index was drawn in Start, so it is checked against the child count at the time of
        // the click.
        if (me->tuijianIndex >= 0 && me->tuijianIndex < h->childCount()) MapNav::TileClick(h->GetChild(me->tuijianIndex));
      });
    }
  }
}

void RegisterMapViewTypes(engine::Registry& registry) {
  RegisterGameStartAnim(registry);
  registry.Register<Rindle::Map::PointerEventTrigger>("PointerEventTrigger", {"Rindle.Map.PointerEventTrigger"});
  registry.Register<RoomList>("RoomList", {"Rindle.View.RoomList"});
  registry.Register<GameList>("GameList", {"Rindle.View.GameList"});
  registry.Register<MiniGameS>("MiniGameS", {"Rindle.View.MiniGameS"});
  registry.Register<backRec>("backRec", {"Rindle.View.backRec"});
  registry.Register<MapTestView>("MapTestView", {"Rindle.View.MapTestView"});
  Rindle::Map::InstallMapHub();
}

}  // namespace Rindle::View
