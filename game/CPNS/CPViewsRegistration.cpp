#include "CPNS/CPViewsRegistration.h"

#include "CPNS/ExLocale.h"
#include "CPNS/ForParents.h"
#include "CPNS/HighPraiseBtn.h"
#include "CPNS/ParentVerify.h"
#include "CPNS/RateUs.h"
#include "CPNS/SettingUI.h"
#include "CPNS/UI/LinkButton.h"
#include "CPNS/ZhOnly.h"
#include "CPNS/YinSiBtnUI.h"
#include "engine/core/Registry.h"

namespace CPNS {

void RegisterCPViewTypes(engine::Registry& registry) {
  registry.Register<ParentVerify>("ParentVerify", {"CPNS.ParentVerify"});
  registry.Register<SettingUI>("SettingUI", {"CPNS.SettingUI"});
  registry.Register<ForParents>("ForParents", {"CPNS.ForParents"});
  registry.Register<ExLocale>("ExLocale", {"CPNS.ExLocale"});
  registry.Register<ZhOnly>("ZhOnly", {"CPNS.ZhOnly"});
  registry.Register<UI::LinkButton>("LinkButton", {"CPNS.UI.LinkButton"});
  registry.Register<HighPraiseBtn>("HighPraiseBtn");
  registry.Register<RateUs>("RateUs");
  registry.Register<YinSiBtnUI>("YinSiBtnUI");
}

}  // namespace CPNS
