#pragma once
// Hides its object on systems whose language is not Chinese.
#include "engine/core/Behaviour.h"

namespace CPNS {

class ZhOnly : public engine::Behaviour {
 protected:
  void Start() override;
};

}  // namespace CPNS
