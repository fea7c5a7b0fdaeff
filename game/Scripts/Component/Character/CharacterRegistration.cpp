/*
 * Ties each character behaviour to a short name and a namespaced one in the engine registry, so
 * templates can create them; registration must come before a template that names them is built.
 */
#include "Scripts/Component/Character/CharacterRegistration.h"

#include "Scripts/Component/Character/CharacterComponent.h"
#include "Scripts/Component/Character/Hand.h"
#include "Scripts/Component/Character/Head.h"
#include "engine/core/Registry.h"

namespace Rindle::Component::Character {

void RegisterCharacterTypes(engine::Registry& registry) {
  registry.Register<CommonCharacter>("CommonCharacter", {"Rindle.Component.Character.CommonCharacter"});
  registry.Register<Hand>("Hand", {"Rindle.Component.Character.Hand"});
  registry.Register<Head>("Head", {"Rindle.Component.Character.Head"});
}

}  // namespace Rindle::Component::Character
