#pragma once
// A small driver for trying the module out; the game's flow does not use it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"

namespace CPNS {

class CPDemo : public engine::Behaviour {
 public:
  engine::Ref<engine::UI::Button> btnTest;
  engine::Ref<engine::GameObject> cPStartPage;

  void OnPrivacyComplete();
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override {}
};

}  // namespace CPNS
