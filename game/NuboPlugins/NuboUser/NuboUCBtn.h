#pragma once
// A button behaviour that opens the user centre.
#include "engine/core/Behaviour.h"

namespace Vessa::UC {

class NuboUCBtn : public engine::Behaviour {
 protected:
  void Start() override;
};

}  // namespace Vessa::UC
