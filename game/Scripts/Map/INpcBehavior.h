/*
 * Lets callers start a walk without knowing the walker's concrete type.
 */
#pragma once

namespace Rindle::Map {

class INpcBehavior {
 public:
  virtual ~INpcBehavior() = default;
  virtual void Walk() = 0;
};

}  // namespace Rindle::Map
