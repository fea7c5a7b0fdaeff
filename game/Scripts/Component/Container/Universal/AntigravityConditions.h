#pragma once
// What the light beam takes: while switched on by the global state event (on unless told
// otherwise), an object of an allowed kind whose bottom is at or above the beam's bottom, that
// overlaps the beam, is not wider than it and has not just left it.
#include <memory>

#include "Scripts/Component/Container/Universal/BaseConditions.h"
#include "Scripts/Component/Container/Universal/DecideComponentType.h"
#include "Scripts/Component/Container/Universal/LastParentConditions.h"
#include "Scripts/Component/Container/Universal/OnBottomConditions.h"
#include "Scripts/Component/Container/Universal/RangeConditions.h"
#include "Scripts/Component/Container/Universal/SizeWidthConditions.h"
#include "Scripts/Core/BaseEvent.h"

namespace Rindle::Component::Container::Universal {

class AntigravityConditions : public BaseConditions {
 public:
  explicit AntigravityConditions(UniversalContainer* container);
  std::shared_ptr<DecideComponentType> decide;
  std::shared_ptr<OnBottomConditions> onBottom;
  std::shared_ptr<RangeConditions> range;
  std::shared_ptr<SizeWidthConditions> widthConditions;
  std::shared_ptr<LastParentConditions> parentConditions;
  bool decided = true;

  bool Decided(BaseComponent* object) override;
  // Unbinds the state event.
  void OnDestroy() override;

 private:
  void ChangeState(Core::BaseEvent& e);
};

}  // namespace Rindle::Component::Container::Universal
