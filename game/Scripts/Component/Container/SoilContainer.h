#pragma once
// A flower bed. It takes a seed (dropped on it, or carried near it), grows the plant one stage
// per watering or fertilising, and at the last stage puts the plant's fruits on it as objects
// the child can pick; once the last fruit is taken the bed is empty again. The catalogue of
// plants and the growth state are stored with the bed's record.
//
// The first four random sowings of a game (over all beds) grow the first four plants of the
// catalogue in order; later ones a plant chosen at random.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Component/Container/ContainerComponent.h"
#include "Scripts/Component/Container/PlantData.h"
#include "Scripts/Core/PlantStageFactory/StageDBItem.h"

namespace Rindle::Manager {
class VTouchInfo;
}

namespace Rindle::Component::Container {

class SoilContainer : public ContainerComponent {
 public:
  static constexpr const char* SowSound = "9拖拽一粒种子入土";
  static constexpr const char* GrowSound = "10浇花";
  static constexpr const char* BloomSound = "11开花";
  static constexpr float SeedReach = 1.0f;
  static constexpr float WaterReach = 2.0f;
  static constexpr int OrderedSowings = 4;

  // Every bed initialised and not destroyed, in order of initialisation.
  static std::vector<SoilContainer*> allSoil;
  static int32_t initiallyCounter;

  std::map<std::string, std::shared_ptr<Core::StageDBItem>> allStateDB;
  std::vector<Plant> plants;
  bool hasSeed = false;
  std::optional<Plant> plant;
  std::optional<PlantStage> stage;
  int32_t stageNum = 0;
  bool isGrowing = false;
  bool matured = false;

  ~SoilContainer() override;

  void Init() override;
  void SaveData() override;
  void GetData() override;
  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;

  void Sow(const std::string& seedName);
  void Grow();
  void PlayAnimation();
  void ChildTouchDown(Manager::VTouchInfo* info);

  // The planting reaction to a carried seed bag, watering can or fertiliser.
  static void Cultivation(BaseComponent* cpt);
  // The bed nearest to the object in the view plane among those closer than `range`.
  static SoilContainer* GetNearestSoil(BaseComponent* cpt, float range);

 protected:
  // The bed leaves allSoil, then the container's teardown runs.
  void OnDestroy() override;

 private:
  void ListenToChild(BaseComponent* child);
  // The plant's fruits, made by the clone factory on the bed.
  void BearFruits();
  void Leave();
};

}  // namespace Rindle::Component::Container
