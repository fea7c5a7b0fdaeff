#pragma once
// The registry of the universal container's parts: each listed value names the class built for
// it (none for None, ScaleEffect, RotationEffect, MoveToPoint and numbers outside their
// enumeration). Every part class has exactly one constructor, taking the container, so the
// forms with an argument list build only when that list is the container alone.
#include <any>
#include <memory>
#include <vector>

#include "Scripts/Component/Container/Universal/UniversalTypes.h"

namespace Rindle::Component::Container::Universal {
class UniversalContainer;
}

namespace Rindle::Core {

class UniversalContainerHelper {
 public:
  using Container = Component::Container::Universal::UniversalContainer;

  static std::shared_ptr<IContainer_Conditions> AddCondition(ConditionsType value, Container* argument);
  static std::shared_ptr<IContainer_Conditions> AddCondition(ConditionsType value, const std::vector<std::any>& arguments);
  static std::shared_ptr<IContainer_Conditions> AddCondition(ConditionsType value);

  static std::shared_ptr<IComeIn_Effect> AddInEffect(InEffectType value, Container* argument);
  static std::shared_ptr<IComeIn_Effect> AddInEffect(InEffectType value, const std::vector<std::any>& arguments);
  static std::shared_ptr<IComeIn_Effect> AddInEffect(InEffectType value);

  static std::shared_ptr<IComeOut_Effect> AddOutEffect(OutEffectType value, Container* argument);
  static std::shared_ptr<IComeOut_Effect> AddOutEffect(OutEffectType value, const std::vector<std::any>& arguments);
  static std::shared_ptr<IComeOut_Effect> AddOutEffect(OutEffectType value);

  // Whether the value names a class.
  static bool NamesClass(ConditionsType value);
  static bool NamesClass(InEffectType value);
  static bool NamesClass(OutEffectType value);
};

}  // namespace Rindle::Core
