#include "NuboPlugins/NuboUser/NuboUCBtn.h"

#include "NuboPlugins/NuboUser/NuboUser.h"
#include "engine/render/Camera.h"  // UI.h needs the complete type
#include "engine/ui/UI.h"

namespace Vessa::UC {

void NuboUCBtn::Start() {
  if (auto* button = GetComponent<engine::UI::Button>()) button->onClick.AddListener([] { NuboUser::ShowUC(); });
}

}  // namespace Vessa::UC
