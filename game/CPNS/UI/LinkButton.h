#pragma once
// A button that opens a fixed link (set in the template). The privacy button ("btnPrivacy")
// appends the product name so that the page knows the app.
#include <string>

#include "engine/core/Behaviour.h"

namespace CPNS::UI {

class LinkButton : public engine::Behaviour {
 public:
  std::string link;
  // What a tap opens.
  std::string Target() const;
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override {}
};

}  // namespace CPNS::UI
