/*
 * Opens a stored link when the button on the same object is tapped. The address is put together at
 * the tap, so a later change of the link or the object's name takes effect.
 */
#include "CPNS/UI/LinkButton.h"

#include "CPNS/CPServices.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace CPNS::UI {

void LinkButton::VisitFields(engine::FieldVisitor& v) { v.Field("link", link); }

std::string LinkButton::Target() const {
  std::string suffix;
  // Spaces become %20, so "My Game" is appended as "My%20Game".
  if (gameObject()->name() == "btnPrivacy") {
    for (char c : engine::Platform::productName()) {
      if (c == ' ') suffix += "%20";
      else suffix.push_back(c);
    }
  }
  return link + suffix;
}

void LinkButton::Start() {
  auto* button = gameObject()->GetComponent<engine::UI::Button>();
  if (!button) return;
  engine::Ref<LinkButton> self = this;
  button->onClick.AddListener([self] {
    if (self) ::CPNS::CPServices::OpenURL(self->Target());
  });
}

}  // namespace CPNS::UI
