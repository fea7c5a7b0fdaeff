#include "CPNS/CPViewsRegistration.h"

#include "CPNS/ParentVerify.h"
#include "engine/core/Registry.h"

namespace CPNS {

void RegisterCPViewTypes(engine::Registry& registry) {
  registry.Register<ParentVerify>("ParentVerify", {"CPNS.ParentVerify"});
}

}  // namespace CPNS
