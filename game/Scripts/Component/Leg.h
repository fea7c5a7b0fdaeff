#pragma once
// Marks a character's legs; it does nothing itself.
#include "engine/core/Behaviour.h"

namespace Rindle::Component {

class Leg : public engine::Behaviour {
 protected:
  void Start() override {}
  void Update() override {}
};

}  // namespace Rindle::Component
