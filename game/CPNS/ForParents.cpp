/*
 * Shows the parents' page by activating its object; the home button only deactivates it, so it can
 * be shown again.
 */
#include "CPNS/ForParents.h"

#include "engine/core/GameObject.h"

namespace CPNS {

void ForParents::VisitFields(engine::FieldVisitor& v) { v.Field("btnHome", btnHome); }

void ForParents::Start() {
  if (!btnHome) return;
  engine::Ref<engine::GameObject> panel = gameObject();
  btnHome->onClick.AddListener([panel] {
    if (panel) panel->SetActive(false);
  });
}

void ForParents::Show() { gameObject()->SetActive(true); }

}  // namespace CPNS
