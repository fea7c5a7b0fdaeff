#pragma once
// An accessory (hat, glasses, necklace, cape, wing or mask): a room object that a child drops
// near the matching attach point of a character to put it on. Worn, it is a child of the
// character, placed by the per-character placement table, and its record travels inside the
// character record; dragged off, it becomes an object of the shown room again.
//
// Record keys beside the base ones: "accessoryType", "layered", "id" (the table row).
#include <cstdint>

#include "Scripts/Component/AccessoryType.h"
#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"
#include "engine/core/Ref.h"

namespace Rindle::Component {

namespace Character {
class CharacterComponent;
}

class AccessoryComponent : public BaseComponent, public IDragKind {
 public:
  AccessoryType accessoryType = AccessoryType::Necklace;
  bool layered = false;
  int32_t id = 0;
  engine::Ref<Character::CharacterComponent> character;

  void Init() override;
  void SaveData() override;
  void GetData() override;
  void Reset() override;
  void TouchDown() override;
  void TouchUp() override;
  // A restored accessory on its wearer at its stored placement.
  void InitPos(BaseComponent* parent);

 private:
  void ShowPickUpSprite();
};

}  // namespace Rindle::Component
