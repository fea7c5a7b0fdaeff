#pragma once
// The vending machine: a coin ("贩卖机硬币") dropped on it is thrown away (it comes back to its
// place after a while) and, a fifth of a second later, one of the machine's snacks, chosen at
// random, drops into the tray "point". A snack from the machine that is eaten comes back into
// the machine and cannot be dragged for the rest of the visit.
#include "Scripts/Component/Container/ContainerComponent.h"
#include "Scripts/Tools/Timer/Timer.h"

namespace Rindle::Component::Container {

class VendingMachineComponent : public ContainerComponent {
 public:
  static constexpr const char* CoinName = "贩卖机硬币";
  static constexpr float VendDelay = 0.2f;

  engine::Ref<engine::Transform> point;

  void Init() override;
  void RemoveEvent() override;
  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;
  // The room's objects are built and placed: the machine's snacks are watched.
  void OnShow();

 private:
  void Vend();
  ToolsByTovik::Timer::Timer m_vendTimer;
};

}  // namespace Rindle::Component::Container
