#pragma once
// The parents' contact panel, on the root of the template "cp/forParents"; its home button
// hides it. Opened by the settings menu and by CPManager::ShowParent.
#include "CPNS/ICPPage.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace CPNS {

class ForParents : public engine::Behaviour, public ICPPage {
 public:
  engine::Ref<engine::UI::Button> btnHome;

  void Show() override;
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace CPNS
