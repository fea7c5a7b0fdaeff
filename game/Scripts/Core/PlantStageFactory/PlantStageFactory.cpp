/*
 * Fills a map from stage name to template through load callbacks and clones stage items from it; a
 * stage asked for before its template has arrived gets null, just like an unknown name.
 */
#include "Scripts/Core/PlantStageFactory/PlantStageFactory.h"

#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Model/RoomServices.h"
#include "engine/core/GameObject.h"

namespace Rindle::Core {

void PlantStageFactory::Init() {
  for (const std::string& name : names) {
    Seam::RoomServices::Get().LoadPrefab(Folder + name, [this, name](std::shared_ptr<engine::GameObject> prefab) {
      // A failed load adds no entry, so CreatStageDB later misses the name.
      if (prefab) allPrefabs[name] = std::move(prefab);
    });
  }
}

std::shared_ptr<StageDBItem> PlantStageFactory::CreatStageDB(engine::Transform* parent,
                                                             const Component::Container::PlantStage& stage) {
  NuboConsole::Log(stage.name);
  auto it = allPrefabs.find(stage.name);
  if (it == allPrefabs.end() || !it->second) return nullptr;
  return std::make_shared<StageDBItem>(it->second.get(), parent, stage);
}

}  // namespace Rindle::Core
