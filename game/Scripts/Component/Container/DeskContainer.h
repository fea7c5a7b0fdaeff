#pragma once
// A table top: objects stay where they were put down and are depth-sorted by their height.
#include "Scripts/Component/Container/ContainerComponent.h"

namespace Rindle::Component::Container {

class DeskContainer : public ContainerComponent {
 public:
  void Init() override { ContainerComponent::Init(); }
  void Reset() override;
  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;
  void ComeOut(const std::string& instanceId) override;
  void Sorting_InspecTor() override;
  void SaveData() override;
  void GetData() override;
};

// Keeps the object's x and y in the container and gives it the depth of its sort point.
void PlaceKeepingXY(BaseComponent* container, BaseComponent* cpt);

}  // namespace Rindle::Component::Container
