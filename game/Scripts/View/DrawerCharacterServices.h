#pragma once
// The characters reach the room's drawer through their services; this is the game's binding
// of those calls to the drawer of the room being shown (none while no room is shown).
#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/Character/CharacterSeam.h"
#include "Scripts/View/CharacterRootAdapter.h"

namespace Rindle::View {

class DrawerCharacterServices : public Component::Character::Seam::CharacterServices {
 public:
  bool AdapterContains(engine::Vector2 p) override {
    CharacterRootAdapter* drawer = CharacterRootAdapter::Current();
    return drawer && drawer->Contains(p);
  }
  void AddCharacter(Component::BaseComponent* c) override {
    auto* character = dynamic_cast<Component::Character::CharacterComponent*>(c);
    if (CharacterRootAdapter* drawer = CharacterRootAdapter::Current(); drawer && character) drawer->AddCharacter(character);
  }
  void RemoveCharacter(Component::BaseComponent* c) override {
    auto* character = dynamic_cast<Component::Character::CharacterComponent*>(c);
    if (CharacterRootAdapter* drawer = CharacterRootAdapter::Current(); drawer && character) drawer->RemoveCharacter(character);
  }
};

}  // namespace Rindle::View
