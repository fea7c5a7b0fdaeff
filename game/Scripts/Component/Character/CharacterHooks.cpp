/*
 * Answers holder questions by climbing the transform tree, and passes requests on to characters
 * found by dynamic cast. A null or unsuitable argument ends quietly, as a null result or no
 * action. Roster-wide work goes through the active scene manager, so without one nothing happens.
 */
#include "Scripts/Component/Character/CharacterHooks.h"

#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/Character/Hand.h"
#include "Scripts/Component/Character/Head.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Rindle::Component::Character {

namespace {
// Starts at the object itself, so a hand passed in finds itself; a cup in a basket in a hand
// climbs cup, basket, hand. The nearest match wins.
template <class T> BaseComponent* FindUp(BaseComponent* object) {
  for (engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
    if (T* holder = t->gameObject()->GetComponent<T>()) return holder;
  return nullptr;
}
}  // namespace

BaseComponent* CharacterHooks::FindHand(BaseComponent* object) { return FindUp<Hand>(object); }
BaseComponent* CharacterHooks::FindHead(BaseComponent* object) { return FindUp<Head>(object); }

void CharacterHooks::RaiseHands(BaseComponent* object) {
  auto* manager = Manager::SceneModelManager::Active();
  if (!manager || !object) return;
  for (auto& [id, ref] : manager->AllHuman)
    if (auto* character = dynamic_cast<CharacterComponent*>(ref.get())) character->RaiseHand(object);
}

void CharacterHooks::AddHabiliment(BaseComponent* character, BaseComponent* object) {
  auto* c = dynamic_cast<CharacterComponent*>(character);
  if (c && object) c->habiliments.Set(object->data->instanceId, engine::Ref<BaseComponent>(object));
}

// A holder that is no hand or head, or has no character set, answers with its own instance id; a
// null holder gives the text "null".
std::string CharacterHooks::HolderCharacterId(BaseComponent* holder) {
  CharacterComponent* c = nullptr;
  if (auto* hand = dynamic_cast<Hand*>(holder)) c = hand->character.get();
  if (auto* head = dynamic_cast<Head*>(holder)) c = head->character.get();
  if (c) return c->data->instanceId;
  return holder ? holder->data->instanceId : "null";
}

}  // namespace Rindle::Component::Character
