#pragma once
// Preloads the plants' stage templates ("Prefabs/Plant/" + name) at start-up and makes a stage
// item under a soil from them. Made by the start-up hub; its templates stay loaded for the run.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "Scripts/Component/Container/PlantData.h"
#include "Scripts/Core/PlantStageFactory/StageDBItem.h"
#include "Scripts/Core/Singleton.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Rindle::Core {

class PlantStageFactory : public Singleton<PlantStageFactory> {
 public:
  static constexpr const char* Folder = "Prefabs/Plant/";
  const std::array<std::string, 9> names{"hua1", "hua1_1", "hua2", "hua2_2", "hua3", "hua3_3", "hua4", "hua4_4", "xiaoya"};
  std::map<std::string, std::shared_ptr<engine::GameObject>> allPrefabs;

  void Init();
  // A new stage item under `parent`, or none when no template has the stage's name.
  std::shared_ptr<StageDBItem> CreatStageDB(engine::Transform* parent, const Component::Container::PlantStage& stage);

 private:
  friend class Singleton<PlantStageFactory>;
  PlantStageFactory() = default;
};

}  // namespace Rindle::Core
