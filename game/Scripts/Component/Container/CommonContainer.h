#pragma once
// The configurable shelf: its record says from which side it judges and places, how an object
// must overlap it, which kinds and sizes it takes, and whether the object bounces into place.
#include <cstdint>
#include <limits>

#include "Scripts/Component/Container/ContainerComponent.h"

namespace Rindle::Component::Container {

enum class Direction : int32_t { None = 0, Bottom = 1, Top = 2, Left = 3, Right = 4 };
enum class ContainsSituation : int32_t { None = 0, X = 1, Y = 2, XY = 3 };
enum class FallX : int32_t { None = 0, FallCenter = 1, Tune_up = 2 };

class CommonContainer : public ContainerComponent {
 public:
  static constexpr float FallSpeed = 15.0f;
  static constexpr float SlideTime = 0.3f;

  Direction JudgeDir = Direction::None;
  Direction PlaceDir = Direction::None;
  ContainsSituation containsSituation = ContainsSituation::None;
  FallX fallX = FallX::None;
  bool limitSize = true;
  ContainsSituation limit = ContainsSituation::None;
  bool bounce = false;
  bool limitType = true;
  float dis = std::numeric_limits<float>::infinity();
  Direction sortingDirection = Direction::None;
  int limitCount = 2147483647;

  void Reset() override;
  bool CanComeIn(BaseComponent* cpt) override;
  void ComeIn(BaseComponent* cpt) override;
  void Sorting() override { ContainerComponent::Sorting(); }
  void SortingChild() override { ContainerComponent::SortingChild(); }
  void SaveData() override;
  void GetData() override;
};

}  // namespace Rindle::Component::Container
