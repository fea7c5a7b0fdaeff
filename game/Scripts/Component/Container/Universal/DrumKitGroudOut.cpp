/*
 * The music room's unit is looked up once, when the effect is built; without one, Invoke only
 * prints. Otherwise the sound kept in the room is stopped and its handle cleared, so no stale
 * handle stays behind.
 */
#include "Scripts/Component/Container/Universal/DrumKitGroudOut.h"

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/Container/Universal/DrumKitGroud.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Model/Unit/RoomUnits.h"

namespace Rindle::Component::Container::Universal {

DrumKitGroudOut::DrumKitGroudOut(UniversalContainer* container) : BaseOutEffect(container), unit(FindMusicRoom()) {}

void DrumKitGroudOut::Invoke(BaseComponent* object) {
  print(std::string(object && object->data ? object->data->name : "null") + "DrumKitGroudOut");
  if (!unit) return;
  ObjectServices::Get().StopSound(unit->drumKitSound);
  unit->drumKitSound = nullptr;
}

}  // namespace Rindle::Component::Container::Universal
