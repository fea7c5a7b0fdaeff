#pragma once
// One growth stage of a plant under its soil: the stage's armature, made from the stage's
// template, placed at the stage's position behind the soil's objects. Play runs the growing
// animation once; when it has ended the armature stands (the standing animation with its own
// play count) and OnCompleted is raised.
#include <memory>

#include "Scripts/Component/Container/PlantData.h"
#include "Scripts/Core/NuboEvent.h"
#include "Scripts/Core/PlantStageFactory/IPlantState.h"
#include "engine/core/Ref.h"

namespace engine {
class ArmatureComponent;
class GameObject;
class Transform;
}  // namespace engine

namespace Rindle::Core {

class StageDBItem : public IPlantState {
 public:
  StageDBItem(const engine::GameObject* stageTemplate, engine::Transform* parent,
              const Component::Container::PlantStage& stage);
  ~StageDBItem() override;
  StageDBItem(const StageDBItem&) = delete;
  StageDBItem& operator=(const StageDBItem&) = delete;

  engine::Ref<engine::ArmatureComponent> uac;
  Component::Container::PlantStage stage;
  NuboEvent<>& OnCompleted() { return m_OnCompleted; }

  void Play();
  void SetActive(bool active);
  // The stage's scene object (none once destroyed).
  engine::GameObject* gameObject() const;

 private:
  NuboEvent<> m_OnCompleted;
  engine::Ref<engine::GameObject> m_object;
  int m_listener = 0;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Rindle::Core
