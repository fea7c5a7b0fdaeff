/*
 * Sets up a privacy button once, in Start: the picture is chosen there, but the language is asked
 * again at each tap to choose the page.
 */
#include "CPNS/YinSiBtnUI.h"

#include "CPNS/CPServices.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"

void YinSiBtnUI::VisitFields(engine::FieldVisitor& v) { v.Field("EnSp", EnSp); }

std::string YinSiBtnUI::ChinesePage() { return CPNS::CPServices::privacyHost + "/privacy/nubo-privacy-zh.html"; }
std::string YinSiBtnUI::EnglishPage() { return CPNS::CPServices::privacyHost + "/privacy/nubo-privacy-en.html"; }

void YinSiBtnUI::Start() {
  // On a Chinese system the image keeps the picture it already has. A missing image doesn't stop
  // the button from being wired.
  if (!ToolsByTovik::MyTools::IsChinese()) {
    if (auto* image = gameObject()->GetComponent<engine::UI::Image>()) image->SetSprite(EnSp);
  }
  YinSiBtn = gameObject()->GetComponent<engine::UI::Button>();
  if (!YinSiBtn) return;
  YinSiBtn->onClick.AddListener([] {
    ::CPNS::CPServices::OpenURL(ToolsByTovik::MyTools::IsChinese() ? ChinesePage() : EnglishPage());
  });
}
