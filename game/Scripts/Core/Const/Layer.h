#pragma once
// Engine layer numbers the game assigns objects to.
#include <cstdint>

namespace Rindle {

class Layer {
 public:
  static constexpr int16_t DEFAULT = 0;
  static constexpr int16_t UI = 5;
  static constexpr int16_t GROUND = 8;
  static constexpr int16_t DRAWING = 9;
  static constexpr int16_t LOADING = 20;
};

}  // namespace Rindle
