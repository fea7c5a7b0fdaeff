#pragma once
// The floor of a room: the fallback that takes every dropped object no other container accepts.
// An object above the floor line falls onto it, straight below its sort point, with a bounce;
// one dropped inside the floor area hops and falls back. Balls sound each rebound.
#include "Scripts/Component/Container/ContainerComponent.h"

namespace Rindle::Component::Container {

class GroundContainer : public ContainerComponent {
 public:
  static constexpr int16_t GroundOrder = -100;
  static constexpr const char* BounceSound = "5拖动篮球或足球弹跳";

  int16_t order() override { return GroundOrder; }
  void Init() override;
  void Reset() override;
  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;
  void RemoveEvent() override { ContainerComponent::RemoveEvent(); }
  // A ball (record name with "篮球" or "排球") sounds once per rebound of the move, softer each
  // time.
  static void FollowBounce(engine::Tween& move, BaseComponent* cpt);
};

}  // namespace Rindle::Component::Container
