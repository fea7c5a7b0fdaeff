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

class ItemCarousel;
// Registers the map's and title's interface behaviours by name.
}  // namespace Rindle::View

namespace engine {
class Registry;
}
namespace Rindle::View {
void RegisterMapViewTypes(engine::Registry& registry);
}  // namespace Rindle::View
