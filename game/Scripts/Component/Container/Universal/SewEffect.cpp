/*
 * Turns yarn into a toy by building the toy from a copy of the yarn's record, then removing the
 * yarn itself. Objects with another name are only sorted and stay as they are.
 */
#include "Scripts/Component/Container/Universal/SewEffect.h"

#include <any>
#include <string>

#include "Scripts/Component/Container/Universal/UniversalContainer.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/ComponentFactory.h"
#include "Scripts/Model/RoomServices.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"

namespace Rindle::Component::Container::Universal {

void SewEffect::Invoke(BaseComponent* object) {
  if (!target || !object) return;
  // This comes before the name test, so objects that are turned away are marked with this
  // container too.
  if (!target->IsLastContainer(object)) object->lastContainers.emplace_back(target);
  const std::string& name = object->data->name;
  if (name != "线卷" && name != "毛线球") {
    DragDrop::Sorting(*object);
    return;
  }
  // The record as the room holds it: the yarn comes back from it to its first place.
  std::string record = object->jObject.dump();
  const char* picture = SPRITESPATHS[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(SPRITESPATHS.size())))];
  if (auto item = Core::ComponentFactory::Instance()->BuildComponent(Core::CloneType::Toy))
    item->BuildComponent({std::any(static_cast<BaseComponent*>(target)), std::any(engine::Vector3{0, 0, 0}),
                          std::any(std::string(picture)), std::any(record)});
  if (object->data->spritesAbPath)
    for (const std::string& path : *object->data->spritesAbPath) Seam::RoomServices::Get().Release(path);
  // The effect needs the yarn's position, so it must be shown before the object is disposed of
  // below.
  ObjectServices::Get().ShowEffect(Effect, object->transform()->position(), ObjectServices::TemplateOrder);
  // The record was dumped to a string above, so the toy's copy does not depend on this data.
  DragDrop::DeleteData_Cur(*object);
  DragDrop::Dispose(*object, true);
}

}  // namespace Rindle::Component::Container::Universal
