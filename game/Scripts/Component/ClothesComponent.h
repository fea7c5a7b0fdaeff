#pragma once
// An outfit: a room object that dresses the character it is dropped on. Lying in the room it
// shows its folded picture; dropped within reach of a character it disappears, its five part
// pictures are drawn on the character's arms, body and legs, and the outfit worn before falls
// back into the room.
//
// Pictures: "Atlas/" + abFolder + "/" + name + "/" + name + "_" + one of the seven names below;
// 0 lying, 1 carried, 2..6 the parts (left arm, right arm, body, left leg, right leg).
#include <string>
#include <vector>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"
#include "engine/core/Ref.h"

namespace Rindle::Component {

namespace Character {
class CharacterComponent;
}

class ClothesComponent : public BaseComponent, public IDragKind {
 public:
  engine::Ref<Character::CharacterComponent> character;

  // Below this distance (x and y) from a character's position the outfit dresses it.
  static constexpr float DRESS_DISTANCE = 0.5f;
  static const std::vector<std::string>& PartNames();

  std::optional<std::vector<std::string>> LoadAbNames() const override;
  std::string SpritePath(size_t index) const;

  void Init() override;
  void Reset() override;
  void LoadAssets() override;
  void TouchUp() override;
};

}  // namespace Rindle::Component
