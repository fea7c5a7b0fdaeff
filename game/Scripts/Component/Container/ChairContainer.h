#pragma once
// A chair or bench a character sits on. A chair narrower than three units seats one: a second
// sitter pushes the first off beside it onto the ground (to the left, or by `fallRight` to the
// right of its left edge). A bench seats several, each where it was let go, pulled half way
// back in when it sticks out. Sitting down takes a tenth of a second per unit of height.
#include "Scripts/Component/Container/ContainerComponent.h"

namespace Rindle::Component::Container {

class ChairContainer : public ContainerComponent {
 public:
  static constexpr float SingleSeatWidth = 3.0f;
  static constexpr float SitSpeed = 10.0f;

  bool fallRight = false;

  void SaveData() override;
  void GetData() override;
  void Reset() override;
  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;
  using ContainerComponent::ComeOut;
  // The first sitter gets off onto the ground, beside the chair, in its default posture.
  virtual void ComeOut();
};

}  // namespace Rindle::Component::Container
