#pragma once
// What room objects ask of the characters while they are dragged and dropped: the hand or head
// that holds an object (directly or through a container it sits in), the arms to raise while an
// object is carried near the roster, and the worn-things table an outfit or accessory joins.
// CharacterObjectServices binds these into the object services.
#include <string>

#include "Scripts/Component/ObjectServices.h"

namespace Rindle::Component {
class BaseComponent;
}

namespace Rindle::Component::Character {

class CharacterHooks {
 public:
  CharacterHooks() = delete;
  // The hand (or head) that is `object` or one of its ancestors; none otherwise.
  static BaseComponent* FindHand(BaseComponent* object);
  static BaseComponent* FindHead(BaseComponent* object);
  // Every character of the roster raises the arms whose hands would take `object`.
  static void RaiseHands(BaseComponent* object);
  static void AddHabiliment(BaseComponent* character, BaseComponent* object);
  // The character a hand or head belongs to.
  static std::string HolderCharacterId(BaseComponent* holder);
};

class CharacterObjectServices : public ObjectServices {
 public:
  void RaiseHands(BaseComponent* object) override { CharacterHooks::RaiseHands(object); }
  BaseComponent* FindHand(BaseComponent* object) override { return CharacterHooks::FindHand(object); }
  BaseComponent* FindHead(BaseComponent* object) override { return CharacterHooks::FindHead(object); }
  std::string HolderCharacterId(BaseComponent* holder) override { return CharacterHooks::HolderCharacterId(holder); }
  void AddHabiliment(BaseComponent* character, BaseComponent* object) override {
    CharacterHooks::AddHabiliment(character, object);
  }
};

}  // namespace Rindle::Component::Character
