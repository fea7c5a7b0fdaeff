#pragma once
// A plate: food, or one cup or plate, goes on it. A plate lying on it closes it to everything.
#include "Scripts/Component/Container/ContainerComponent.h"

namespace Rindle::Component::Container {

class PlateContainer : public ContainerComponent {
 public:
  static constexpr int16_t PlateOrder = 50;

  bool havePlate = false;

  int16_t order() override { return PlateOrder; }
  void Init() override;
  void Reset() override;
  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;
  void ComeOut(const std::string& instanceId) override;
  void Sorting_InspecTor() override;
  void SaveData() override;
  void GetData() override;
};

}  // namespace Rindle::Component::Container
