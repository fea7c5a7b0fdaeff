#pragma once
// The map's plain panel of mini-game buttons: child i opens miniGames[i].
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Rindle::View {

class MiniGameS : public engine::Behaviour {
 public:
  std::vector<std::string> miniGames;
  engine::Ref<engine::Transform> tuijianItem;
  int tuijianIndex = 0;

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace Rindle::View

namespace engine {
class Registry;
}
namespace Rindle::View {
// Registers the start-up, title and map behaviours by name (GameStartAnim, PointerEventTrigger,
// RoomList, GameList, MiniGameS) and lets the asset facade build the map hub.
void RegisterMapViewTypes(engine::Registry& registry);
}  // namespace Rindle::View
