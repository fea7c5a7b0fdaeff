#pragma once
// The plants a soil can grow, stored in the soil's record as the JSON text of an array:
//   [{"name": seed name, "fruitsInfos": [{"name": fruit sprite, "pos": {"x","y","z"}}],
//     "plantStages": [{"name": stage template, "pos": {...}, "defaultName": standing animation,
//                      "growName": growing animation}]}]
// Readers take only "x", "y" and "z" of a "pos".
#include <string>
#include <vector>

#include "Scripts/Model/BaseData.h"
#include "engine/math/Math.h"

namespace Rindle::Component::Container {

class FruitsInfo {
 public:
  // Fruit picture name, below "Atlas/Common/".
  std::string name;
  // Local position of the fruit on the soil.
  engine::Vector3 pos{0, 0, 0};
};

class PlantStage {
 public:
  // Also the name of the stage's template.
  std::string name;
  // Local position under the soil.
  engine::Vector3 pos{0, 0, 0};
  std::string defaultName;
  std::string growName;
};

class Plant {
 public:
  // The seed name it grows from.
  std::string name;
  std::vector<FruitsInfo> fruitsInfos;
  std::vector<PlantStage> plantStages;
};

Model::JObject PlantsToJson(const std::vector<Plant>& plants);
// Entries that are not objects are skipped; missing members read as empty.
std::vector<Plant> PlantsFromJson(const Model::JObject& array);

}  // namespace Rindle::Component::Container
