#pragma once
// Developer trial behaviour: logs the centre of its sprite's bounds at its first frame.
#include "engine/core/Behaviour.h"

class test : public engine::Behaviour {
 protected:
  void Start() override;
};
