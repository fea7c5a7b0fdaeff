/*
 * Combines an on/off switch with five part conditions, so the beam takes an object only when all
 * of them agree. The switch follows the ANTIGRAVITY_STATE event, bound in the constructor and
 * unbound in OnDestroy, and the parts are built for the same container.
 */
#include "Scripts/Component/Container/Universal/AntigravityConditions.h"

#include "Scripts/Component/Container/Universal/UniversalContainer.h"
#include "Scripts/Core/Const/EventConst.h"
#include "Scripts/Core/GlobalEventSystem.h"

namespace Rindle::Component::Container::Universal {

AntigravityConditions::AntigravityConditions(UniversalContainer* container)
    : BaseConditions(container),
      decide(std::make_shared<DecideComponentType>(container)),
      onBottom(std::make_shared<OnBottomConditions>(container)),
      range(std::make_shared<RangeConditions>(container)),
      widthConditions(std::make_shared<SizeWidthConditions>(container)),
      parentConditions(std::make_shared<LastParentConditions>(container)) {
  Core::GlobalEventSystem::Bind(Event::EventConst::ANTIGRAVITY_STATE,
                                Core::EventObjectHandler(this, &AntigravityConditions::ChangeState));
  // BaseConditions does not register itself with the container, so it is done here.
  DisposeWithContainer(this, container);
}

void AntigravityConditions::ChangeState(Core::BaseEvent& e) {
  // An event without a bool parameter leaves the switch as it was.
  if (const bool* on = e.ParameterAs<bool>()) decided = *on;
}

bool AntigravityConditions::Decided(BaseComponent* object) {
  // Stops at the first refusal, so while the switch is off no part is asked.
  return decided && decide->Decided(object) && onBottom->Decided(object) && range->Decided(object) &&
         widthConditions->Decided(object) && parentConditions->Decided(object);
}

void AntigravityConditions::OnDestroy() {
  Core::GlobalEventSystem::UnBind(Event::EventConst::ANTIGRAVITY_STATE,
                                  Core::EventObjectHandler(this, &AntigravityConditions::ChangeState));
}

}  // namespace Rindle::Component::Container::Universal
