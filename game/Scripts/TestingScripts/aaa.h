#pragma once
// Developer trial behaviour: fills the progress bar on its own object to the end in three
// seconds once the object is created.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Rindle::View {
class UIProgressBar;
}

class aaa : public engine::Behaviour {
 public:
  engine::Ref<Rindle::View::UIProgressBar> progressBar;

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};
