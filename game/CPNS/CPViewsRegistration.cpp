/*
 * Ties the promotion views to the engine by name and to the map by a hook. The registry links each
 * name in scene and template data to a C++ type, so registration has to come before loading any
 * data that uses these names. The map hook is set separately by InstallCPViews.
 */
#include "CPNS/CPViewsRegistration.h"

#include "Scripts/Map/MapNav.h"
#include "engine/core/GameObject.h"

#include "CPNS/CPDemo.h"
#include "CPNS/CPManager.h"
#include "CPNS/CPDetail.h"
#include "CPNS/CPItem.h"
#include "CPNS/CPStartPage.h"
#include "CPNS/ExLocale.h"
#include "CPNS/ForParents.h"
#include "CPNS/HighPraiseBtn.h"
#include "CPNS/LoadingCP.h"
#include "CPNS/LoadingCpItemView.h"
#include "CPNS/NuboCp2025.h"
#include "CPNS/ParentVerify.h"
#include "CPNS/Play2025.h"
#include "CPNS/RecItem2025.h"
#include "CPNS/RateUs.h"
#include "CPNS/SettingUI.h"
#include "CPNS/UI/LinkButton.h"
#include "CPNS/ZhOnly.h"
#include "CPNS/YinSiBtnUI.h"
#include "engine/core/Registry.h"

namespace CPNS {

// The braces hold a further, namespace-qualified name for the same type, for example "CPNS.CPItem"
// beside "CPItem". A name changed here no longer matches the data that uses it.
void RegisterCPViewTypes(engine::Registry& registry) {
  registry.Register<CPManager>("CPManager", {"CPNS.CPManager"});
  registry.Register<ParentVerify>("ParentVerify", {"CPNS.ParentVerify"});
  registry.Register<CPStartPage>("CPStartPage", {"CPNS.CPStartPage"});
  registry.Register<CPDetail>("CPDetail", {"CPNS.CPDetail"});
  registry.Register<CPItem>("CPItem", {"CPNS.CPItem"});
  registry.Register<CPDemo>("CPDemo", {"CPNS.CPDemo"});
  registry.Register<Vessa::CPNS::LoadingCP>("LoadingCP", {"Vessa.CPNS.LoadingCP"});
  registry.Register<Vessa::CPNS::LoadingCpItemView>("LoadingCpItemView", {"Vessa.CPNS.LoadingCpItemView"});
  registry.Register<SettingUI>("SettingUI", {"CPNS.SettingUI"});
  registry.Register<ForParents>("ForParents", {"CPNS.ForParents"});
  registry.Register<ExLocale>("ExLocale", {"CPNS.ExLocale"});
  registry.Register<ZhOnly>("ZhOnly", {"CPNS.ZhOnly"});
  registry.Register<UI::LinkButton>("LinkButton", {"CPNS.UI.LinkButton"});
  // From here on the types are registered under their short name alone.
  registry.Register<NuboCp2025>("NuboCp2025");
  registry.Register<Play2025>("Play2025");
  registry.Register<RecItem2025>("RecItem2025");
  registry.Register<HighPraiseBtn>("HighPraiseBtn");
  registry.Register<RateUs>("RateUs");
  registry.Register<YinSiBtnUI>("YinSiBtnUI");
}

void InstallCPViews() {
  Rindle::Map::MapNav::RecItemClick = [](engine::Transform* tile) {
    // A null tile or one without a RecItem2025 is ignored. The lambda captures nothing, so it
    // depends on no object's lifetime.
    if (auto* rec = tile ? tile->gameObject()->GetComponent<RecItem2025>() : nullptr) rec->BtnClick();
  };
}

}  // namespace CPNS
