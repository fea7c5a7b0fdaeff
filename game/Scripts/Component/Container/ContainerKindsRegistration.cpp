/*
 * Ties nine container classes to the names by which a registry can find them, and supplies the
 * step that gives the game's hub its plant-stage factory. The two functions are independent: one
 * writes to the registry passed in, the other sets a static creator on GameManager and builds
 * nothing by itself.
 */
#include "Scripts/Component/Container/ContainerKindsRegistration.h"

#include "Scripts/Component/Container/ChairContainer.h"
#include "Scripts/Component/Container/DrinksMachineComponent.h"
#include "Scripts/Component/Container/HangerContainer.h"
#include "Scripts/Component/Container/PaintBucketContainer.h"
#include "Scripts/Component/Container/RockingChairContainer.h"
#include "Scripts/Component/Container/SlideContainer.h"
#include "Scripts/Component/Container/SoilContainer.h"
#include "Scripts/Component/Container/Universal/UniversalContainer.h"
#include "Scripts/Component/Container/VendingMachineComponent.h"
#include "Scripts/Core/PlantStageFactory/PlantStageFactory.h"
#include "Scripts/Manager/GameManager.h"
#include "engine/core/Registry.h"

namespace Rindle::Component::Container {

void RegisterContainerKinds(engine::Registry& registry) {
  // Each class gets its full dotted name and, in the braces, a short one. Scene and template files
  // refer to these strings, so renaming a C++ class must leave them as they are.
  registry.Register<ChairContainer>("Rindle.Component.Container.ChairContainer", {"ChairContainer"});
  registry.Register<RockingChairContainer>("Rindle.Component.Container.RockingChairContainer",
                                           {"RockingChairContainer"});
  registry.Register<SlideContainer>("Rindle.Component.Container.SlideContainer", {"SlideContainer"});
  registry.Register<SoilContainer>("Rindle.Component.Container.SoilContainer", {"SoilContainer"});
  registry.Register<VendingMachineComponent>("Rindle.Component.Container.VendingMachineComponent",
                                             {"VendingMachineComponent"});
  registry.Register<DrinksMachineComponent>("Rindle.Component.Container.DrinksMachineComponent",
                                            {"DrinksMachineComponent"});
  registry.Register<HangerContainer>("Rindle.Component.Container.HangerContainer", {"HangerContainer"});
  registry.Register<PaintBucketContainer>("Rindle.Component.Container.PaintBucketContainer",
                                          {"PaintBucketContainer"});
  // The full name carries the extra "Universal" segment of the nested namespace, while the short
  // name leaves it out like the others.
  registry.Register<Universal::UniversalContainer>("Rindle.Component.Container.Universal.UniversalContainer",
                                                   {"UniversalContainer"});
}

void InstallContainerKinds() {
  using Manager::GameManager;
  // The lambda captures nothing and receives the hub as its argument, so
  // PlantStageFactory::Instance() is first asked for here when the step runs, not when it is
  // installed.
  GameManager::SetCreator(GameManager::CreationStep::PlantStageFactory,
                          [](GameManager& hub) { hub.SetPlantStageFactory(Core::PlantStageFactory::Instance()); });
}

}  // namespace Rindle::Component::Container
