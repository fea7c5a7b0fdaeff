/*
 * Runs a planting bed from sowing through growth stages to fruit and back to empty. A seed arrives
 * by a drop (ComeIn) or through Cultivation, which picks the nearest bed; both end in Sow. Each
 * later Grow shows the next stage, and the last one also bears fruit. When a child is touched and
 * none remain on the bed, ChildTouchDown empties it for a new seed. Beds find each other's place
 * through the static list allSoil, and initiallyCounter is shared by them all.
 */
#include "Scripts/Component/Container/SoilContainer.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/ComponentFactory.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Core/PlantStageFactory/PlantStageFactory.h"
#include "Scripts/Manager/TouchEvent.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/platform/Random.h"

namespace Rindle::Component::Container {

using Model::ComponentType;

std::vector<SoilContainer*> SoilContainer::allSoil;
int32_t SoilContainer::initiallyCounter = 0;

namespace {

std::string WithoutSeedWord(std::string name) {
  static const std::string word = "种子";
  // Erases every occurrence, so "萝卜种子" becomes "萝卜", the form in which the catalogue is searched.
  for (size_t at = name.find(word); at != std::string::npos; at = name.find(word)) name.erase(at, word.size());
  return name;
}

}  // namespace

SoilContainer::~SoilContainer() { Leave(); }

// The list holds raw pointers, so a bed must leave before it dies or GetNearestSoil would follow a
// dangling one. Leaving twice does no harm, which lets OnDestroy and the destructor both call it.
void SoilContainer::Leave() { allSoil.erase(std::remove(allSoil.begin(), allSoil.end(), this), allSoil.end()); }

void SoilContainer::OnDestroy() {
  Leave();
  ContainerComponent::OnDestroy();
}

void SoilContainer::ListenToChild(BaseComponent* child) {
  if (!child) return;
  child->onTouchDown.AddListener(
      NuboAction<Manager::VTouchInfo*>(this, "ChildTouchDown", [this](Manager::VTouchInfo* info) { ChildTouchDown(info); }));
}

void SoilContainer::Init() {
  // Guards against a second entry when Init runs again.
  if (std::find(allSoil.begin(), allSoil.end(), this) == allSoil.end()) allSoil.push_back(this);
  ContainerComponent::Init();
  // Covers children already on the bed; fruit grown later is hooked up in BearFruits.
  for (BaseComponent* c : LiveChildren()) ListenToChild(c);
}

bool SoilContainer::CanComeIn(BaseComponent* cpt) {
  return cpt && cpt->data->componetType == ComponentType::Seed && InRange(cpt) && !hasSeed;
}

void SoilContainer::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  // The name is copied out before the seed is disposed of. The seed never becomes an item of the
  // bed, so the base ComeIn is not called.
  std::string seed = WithoutSeedWord(cpt->data->name);
  DragDrop::Dispose(*cpt, false);
  Sow(seed);
  onComeIn.Invoke(cpt);
}

void SoilContainer::Sow(const std::string& seedName) {
  plant.reset();
  for (const Plant& p : plants)
    if (p.name == seedName) {
      plant = p;
      break;
    }
  NuboConsole::Log(seedName + (plant ? " " + plant->name : std::string(" null")));
  // A name that is not in the catalogue sows nothing and leaves the bed free.
  if (!plant) return;
  stage.reset();
  if (!plant->plantStages.empty()) stage = plant->plantStages.front();
  stageNum = 0;
  hasSeed = true;
  PlayAnimation();
  // stageNum counts the stages shown so far, so the current one is plantStages[stageNum - 1];
  // GetData relies on this.
  stageNum = 1;
  ObjectServices::Get().PlaySound(SowSound);
}

void SoilContainer::PlayAnimation() {
  if (!stage) return;
  // A stage built earlier is shown again from the cache, keyed by its template name. Its
  // completion listener was attached on creation and must not be added a second time.
  if (auto it = allStateDB.find(stage->name); it != allStateDB.end() && it->second) {
    it->second->SetActive(true);
    it->second->Play();
    isGrowing = true;
    return;
  }
  std::shared_ptr<Core::StageDBItem> item = Core::PlantStageFactory::Instance()->CreatStageDB(transform(), *stage);
  if (!item) {
    // Without its template the stage cannot grow; keep the bed waterable instead of waiting
    // for a growing animation that never ends.
    engine::Log::Warning("no stage template " + stage->name);
    return;
  }
  NuboConsole::Log(stage->name);
  allStateDB[stage->name] = item;
  item->Play();
  item->OnCompleted().AddListener(NuboAction<>(this, "StageCompleted", [this] { isGrowing = false; }));
  isGrowing = true;
}

// With three stages, sowing shows the first and sets stageNum to 1. The first Grow shows the
// second, and the next shows the third, reaches 3 and bears fruit in the same call. Further calls
// do nothing, because matured is set.
void SoilContainer::Grow() {
  if (!hasSeed || !plant) return;
  const int count = static_cast<int>(plant->plantStages.size());
  if (stageNum < count) {
    // The old stage is hidden before the field changes, as its name is the key to the cached item.
    if (stage)
      if (auto it = allStateDB.find(stage->name); it != allStateDB.end() && it->second) it->second->SetActive(false);
    stage = plant->plantStages[static_cast<size_t>(stageNum)];
    ++stageNum;
    PlayAnimation();
    ObjectServices::Get().PlaySound(GrowSound);
  }
  if (stageNum == count && !matured) {
    BearFruits();
    ObjectServices::Get().PlaySound(BloomSound);
    matured = true;
  }
}

void SoilContainer::BearFruits() {
  auto* factory = Core::ComponentFactory::Instance();
  for (const FruitsInfo& fruit : plant->fruitsInfos) {
    std::shared_ptr<Core::IComponentItem> item = factory->BuildComponent(Core::CloneType::Flower);
    if (!item) continue;
    // std::any keeps the exact type, so the cast to BaseComponent* decides which type the receiver
    // can take out again.
    item->BuildComponent({std::any(plant->name), std::any(static_cast<BaseComponent*>(this)), std::any(fruit)});
    ListenToChild(item->CptClone());
  }
}

void SoilContainer::ChildTouchDown(Manager::VTouchInfo*) {
  // While other children remain the bed stays as it is; only the last one to go clears it.
  if (!LiveChildren().empty() || !stage || allStateDB.empty()) return;
  if (auto it = allStateDB.find(stage->name); it != allStateDB.end() && it->second) it->second->SetActive(false);
  matured = false;
  // stageNum may keep its old value: Grow returns early without a seed, and Sow sets it afresh.
  hasSeed = false;
  plant.reset();
  stage.reset();
}

// Measures in x and y only. The comparison is strict, so a bed exactly at the range is not found,
// and of two equally near beds the one registered first wins. With range 2 and beds at 1.5 and
// 1.2, the second is returned.
SoilContainer* SoilContainer::GetNearestSoil(BaseComponent* cpt, float range) {
  if (!cpt) return nullptr;
  engine::Vector3 at = cpt->transform()->position();
  SoilContainer* best = nullptr;
  float bestDistance = range;
  for (SoilContainer* s : allSoil) {
    engine::Vector3 p = s->transform()->position();
    float d = std::hypot(p.x - at.x, p.y - at.y);
    if (d < bestDistance) {
      best = s;
      bestDistance = d;
    }
  }
  return best;
}

void SoilContainer::Cultivation(BaseComponent* cpt) {
  if (!cpt) return;
  const std::string& name = cpt->data->name;
  if (name.find("种子") != std::string::npos) {
    std::string seedName = WithoutSeedWord(name);
    SoilContainer* soil = GetNearestSoil(cpt, SeedReach);
    if (!soil || soil->hasSeed) return;
    if (seedName == "随机") {
      const int count = static_cast<int>(soil->plants.size());
      if (count == 0) {
        engine::Log::Warning("random seed: the bed has no plants");
        return;
      }
      // The first random seeds go through the catalogue in order, whichever bed they land on. With
      // two plants and OrderedSowings of at least 2, they give plants[0], then plants[1], and
      // after that a random pick.
      if (initiallyCounter < OrderedSowings && initiallyCounter < count) {
        seedName = soil->plants[static_cast<size_t>(initiallyCounter)].name;
        ++initiallyCounter;
      } else {
        // A catalogue shorter than the ordered sowings goes on at random.
        seedName = soil->plants[static_cast<size_t>(engine::Random::Range(0, count))].name;
      }
    }
    soil->Sow(seedName);
  } else if (name.find("水壶") != std::string::npos || name.find("化肥") != std::string::npos) {
    SoilContainer* soil = GetNearestSoil(cpt, WaterReach);
    // Water is ignored until the running animation completes, so a stage cannot be skipped by
    // pouring repeatedly.
    if (soil && !soil->isGrowing) soil->Grow();
  }
}

void SoilContainer::GetData() {
  ContainerComponent::GetData();
  plants.clear();
  std::string text = Model::RecordJson::ReadString(jObject, "plants");
  if (!text.empty()) {
    // Parsing throws on malformed text. Caught here, it leaves the catalogue empty and loading
    // continues.
    try {
      plants = PlantsFromJson(Model::JObject::parse(text));
    } catch (const std::exception& e) {
      engine::Log::Error(data->instanceId + ": plants: " + e.what());
    }
  }
  hasSeed = Model::RecordJson::ReadBool(jObject, "hasSeed", false);
  matured = Model::RecordJson::ReadBool(jObject, "matured", false);
  stageNum = Model::RecordJson::ReadInt(jObject, "stageNum", 0);
  // Being shared, the counter takes the value of whichever bed was loaded last.
  initiallyCounter = Model::RecordJson::ReadInt(jObject, "iC", 0);
  NuboConsole::Log(stageNum);
  plant.reset();
  stage.reset();
  // The dot is part of one flat key, not a path into a nested object.
  std::string plantName = Model::RecordJson::ReadString(jObject, "plant.name");
  for (const Plant& p : plants)
    if (p.name == plantName) {
      plant = p;
      break;
    }
  if (plant && !plant->plantStages.empty()) {
    const int count = static_cast<int>(plant->plantStages.size());
    if (stageNum < 1 || stageNum > count) {
      engine::Log::Warning(data->instanceId + ": stage " + std::to_string(stageNum) + " of " + std::to_string(count) +
                           " clamped");
      // Keeps the index below in range: stage 5 of 3 becomes 3 and shows plantStages[2].
      stageNum = std::clamp(stageNum, 1, count);
    }
    stage = plant->plantStages[static_cast<size_t>(stageNum - 1)];
  } else if (hasSeed && !plant) {
    // A bed whose plant the catalogue no longer has would take no seed and never grow.
    engine::Log::Warning(data->instanceId + ": plant " + plantName + " unknown, the bed is empty");
    hasSeed = false;
    matured = false;
    stageNum = 0;
  }
  // Replays the current stage after loading, so the bed takes no water until that animation ends.
  // An empty bed has no stage, and the call returns at once.
  PlayAnimation();
}

void SoilContainer::SaveData() {
  ContainerComponent::SaveData();
  // Stored as text inside the record, which is why GetData parses it again.
  jObject["plants"] = PlantsToJson(plants).dump();
  jObject["hasSeed"] = hasSeed;
  jObject["matured"] = matured;
  jObject["stageNum"] = stageNum;
  jObject["plant.name"] = plant ? Model::JObject(plant->name) : Model::JObject(nullptr);
  jObject["iC"] = initiallyCounter;
}

}  // namespace Rindle::Component::Container
