#include "CPNS/CPViewsRegistration.h"

#include "CPNS/HighPraiseBtn.h"
#include "CPNS/ParentVerify.h"
#include "CPNS/RateUs.h"
#include "CPNS/YinSiBtnUI.h"
#include "engine/core/Registry.h"

namespace CPNS {

void RegisterCPViewTypes(engine::Registry& registry) {
  registry.Register<ParentVerify>("ParentVerify", {"CPNS.ParentVerify"});
  registry.Register<HighPraiseBtn>("HighPraiseBtn");
  registry.Register<RateUs>("RateUs");
  registry.Register<YinSiBtnUI>("YinSiBtnUI");
}

}  // namespace CPNS
