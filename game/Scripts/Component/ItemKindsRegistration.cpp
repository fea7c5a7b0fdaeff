/*
 * Connects the item kinds to the engine by name and to the game hub by creation step.
 * RegisterItemKindTypes ties each name to a C++ type, while InstallItemKinds only hands over
 * functions that fetch the shared managers when the hub runs them. Both must have run before
 * scenes ask for these types or the hub reaches those steps.
 */
#include "Scripts/Component/ItemKindsRegistration.h"

#include "Scripts/Component/AccessoryComponent.h"
#include "Scripts/Component/Animals/AnimalsComponent.h"
#include "Scripts/Component/BookComonent.h"
#include "Scripts/Component/ChangeShapeComponent.h"
#include "Scripts/Component/ClockComponent.h"
#include "Scripts/Component/ClothesComponent.h"
#include "Scripts/Component/CupComponent.h"
#include "Scripts/Component/FoodComponent.h"
#include "Scripts/Component/MaskComponent.h"
#include "Scripts/Component/MusicINSTComponent.h"
#include "Scripts/Component/PhotoComponent.h"
#include "Scripts/Component/SunMoonComponent.h"
#include "Scripts/Core/AuthoredRecord.h"
#include "Scripts/Core/ComponentFactory.h"
#include "Scripts/Manager/AccessoryDataManager.h"
#include "Scripts/Manager/GameManager.h"
#include "engine/core/Registry.h"

namespace Rindle::Component {

// Each entry gives a namespaced name and the bare class name. Scenes and templates refer to types
// by these strings, so renaming a C++ class must not change them; the spelling of BookComonent has
// to stay for the same reason.
void RegisterItemKindTypes(engine::Registry& registry) {
  registry.Register<ClothesComponent>("Rindle.Component.ClothesComponent", {"ClothesComponent"});
  registry.Register<AccessoryComponent>("Rindle.Component.AccessoryComponent", {"AccessoryComponent"});
  // CommonFood adds nothing to FoodComponent but needs its own entry, because the lookup goes by
  // name and not by base class.
  registry.Register<CommonFood>("Rindle.Component.CommonFood", {"CommonFood"});
  registry.Register<FoodComponent>("Rindle.Component.FoodComponent", {"FoodComponent"});
  registry.Register<CupComponent>("Rindle.Component.CupComponent", {"CupComponent"});
  registry.Register<MusicINSTComponent>("Rindle.Component.MusicINSTComponent", {"MusicINSTComponent"});
  registry.Register<BookComonent>("Rindle.Component.BookComonent", {"BookComonent"});
  registry.Register<ChangeShapeComponent>("Rindle.Component.ChangeShapeComponent", {"ChangeShapeComponent"});
  registry.Register<MaskComponent>("Rindle.Component.MaskComponent", {"MaskComponent"});
  registry.Register<PhotoComponent>("Rindle.Component.PhotoComponent", {"PhotoComponent"});
  registry.Register<ClockComponent>("Rindle.Component.ClockComponent", {"ClockComponent"});
  registry.Register<SunMoonComponent>("Rindle.Component.SunMoonComponent", {"SunMoonComponent"});
  registry.Register<Animals::CommonAnimals>("Rindle.Component.Animals.CommonAnimals", {"CommonAnimals"});
  registry.Register<Core::AuthoredRecord>("Rindle.Core.AuthoredRecord", {"AuthoredRecord"});
}

void InstallItemKinds() {
  using Manager::GameManager;
  // The instance is requested inside the function, so installing the step does not itself touch
  // the manager. The function captures nothing and works on the hub passed to it.
  GameManager::SetCreator(GameManager::CreationStep::AccessoryData,
                          [](GameManager& hub) { hub.SetAccessoryData(Manager::AccessoryDataManager::Instance()); });
  GameManager::SetCreator(GameManager::CreationStep::ComponentFactory,
                          [](GameManager& hub) { hub.SetComponentFactory(Core::ComponentFactory::Instance()); });
}

}  // namespace Rindle::Component
