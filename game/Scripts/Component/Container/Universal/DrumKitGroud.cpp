/*
 * Plays a sound and shows an effect when an object comes in, and records the object as an item of
 * the container. The running sound is kept in the music room unit, so a new one replaces the last
 * instead of overlapping it.
 */
#include "Scripts/Component/Container/Universal/DrumKitGroud.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Model/Unit/RoomUnits.h"
#include "engine/core/Transform.h"

namespace Rindle::Component::Container::Universal {

// Tries the active scene's unit first, then the current unit. Both casts can fail, so the result
// may be null; Invoke then still plays the sound but has no earlier one to stop.
Unit::MusicRoom* FindMusicRoom() {
  Model::SceneModel* room = ObjectServices::Get().ActiveSceneModel();
  if (auto* unit = room ? dynamic_cast<Unit::MusicRoom*>(room->Unit()) : nullptr) return unit;
  return dynamic_cast<Unit::MusicRoom*>(Unit::NuboUnit::CurUnit());
}

DrumKitGroud::DrumKitGroud(UniversalContainer* container) : BaseInEffect(container), unit(FindMusicRoom()) {}

void DrumKitGroud::Invoke(BaseComponent* object) {
  if (!target || !object) return;
  auto& services = ObjectServices::Get();
  if (unit && unit->drumKitSound) {
    services.StopSound(unit->drumKitSound);
    unit->drumKitSound = nullptr;
  }
  // An object that is already listed is not added a second time.
  if (!target->Items().ContainsKey(object->data->instanceId))
    target->Items().Add(object->data->instanceId, engine::Ref<BaseComponent>(object));
  auto sound = services.PlaySoundItem(Sound);
  if (unit) unit->drumKitSound = sound;
  services.ShowEffect(Effect, object->transform()->position(), ObjectServices::TemplateOrder);
}

}  // namespace Rindle::Component::Container::Universal
