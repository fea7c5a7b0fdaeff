#pragma once
// What a universal container's record lists: condition kinds, come-in effect kinds and come-out
// effect kinds, stored as their integers; and the three small interfaces the built parts offer.
// The registry (UniversalContainerHelper) turns each listed value into an object of the class
// it names; values that name no class are skipped.
#include <cstdint>

namespace Rindle::Component {
class BaseComponent;
}

namespace Rindle::Core {

enum class ConditionsType : int32_t {
  None = 0,
  SizeConditions = 1,        // 判断大小
  SizeWidthConditions = 2,   // 判断宽度
  SizeHightConditions = 3,   // 判断高度
  RayConditions = 4,         // 使用射线判断
  RangeConditions = 5,       // 在容器的碰撞盒范围内
  RangeXConditions = 6,      // 在x的范围内
  RangeYConditions = 7,      // 在Y的范围内
  ContainsConditions = 8,    // 包含整个物体
  ContainsXConditions = 9,   // 包含X
  ContainsYConditions = 10,  // 包含Y
  OnTopConditions = 11,      // 从Bounds顶部判断
  OnBottomConditions = 12,   // 从Bounds底部判断
  DecideComponentType = 13,  // 根据类型列表判断
  AntigravityConditions = 14,  // 反重力判断条件
  LastParentConditions = 15,   // 上次父物体判断
};

enum class InEffectType : int32_t {
  None = 0,
  ScaleEffect = 1,
  RotationEffect = 2,
  MoveToLineEffect = 3,
  MoveToCenter = 4,
  MoveToPoint = 5,
  BallIntoBasketEffect = 6,
  AntigravityEffect = 7,
  BasketEffect = 8,
  DrumKitGroud = 9,
  SewEffect = 10,
};

enum class OutEffectType : int32_t {
  None = 0,
  DrumKitGroudOut = 1,
};

// The argument of every operation is the dropped object.
class IContainer_Conditions {
 public:
  virtual ~IContainer_Conditions() = default;
  virtual bool Decided(Component::BaseComponent* object) = 0;
};

class IComeIn_Effect {
 public:
  virtual ~IComeIn_Effect() = default;
  virtual void Invoke(Component::BaseComponent* object) = 0;
};

class IComeOut_Effect {
 public:
  virtual ~IComeOut_Effect() = default;
  virtual void Invoke(Component::BaseComponent* object) = 0;
};

}  // namespace Rindle::Core
