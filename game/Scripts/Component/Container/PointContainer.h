#pragma once
// Puts each object on an anchor point: the child of "points" named after the object's record
// name (or kind), else the fallback anchor "point".
#include "Scripts/Component/Container/ContainerComponent.h"

namespace Rindle::Component::Container {

class PointContainer : public ContainerComponent {
 public:
  enum class PointMode : int32_t { UseName = 0, UseType = 1 };

  PointMode mode = PointMode::UseName;
  engine::Ref<engine::Transform> commonPoint;
  engine::Ref<engine::Transform> points;
  // At most this many objects parented to the container; 0 or less: no limit.
  int limitCount = -1;

  void Awake() override;
  void Init() override;
  void Reset() override;
  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;
  void ComeOut(const std::string& instanceId) override { ContainerComponent::ComeOut(instanceId); }
  void SaveData() override;
  void GetData() override;
  engine::Transform* GetRefernce(BaseComponent* cpt);

 private:
  void FindPoints();
};

}  // namespace Rindle::Component::Container
