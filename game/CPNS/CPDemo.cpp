/*
 * Hides the test button when it is tapped, and activates the start page when OnPrivacyComplete is
 * called.
 */
#include "CPNS/CPDemo.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace CPNS {

void CPDemo::VisitFields(engine::FieldVisitor& v) {
  v.Field("btnTest", btnTest);
  v.Field("cPStartPage", cPStartPage);
}

void CPDemo::Start() {
  if (!btnTest) return;
  // The listener holds this handle, not the component, and checks it before use.
  engine::Ref<engine::UI::Button> button = btnTest;
  btnTest->onClick.AddListener([button] {
    if (button) button->gameObject()->SetActive(false);
  });
}

void CPDemo::OnPrivacyComplete() {
  engine::Log::Info("进入游戏吧");
  if (cPStartPage) cPStartPage->SetActive(true);
}

}  // namespace CPNS
