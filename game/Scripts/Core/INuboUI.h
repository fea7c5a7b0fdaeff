#pragma once

namespace Rindle {

// Interface pieces initialised once.
class INuboUI {
 public:
  virtual ~INuboUI() = default;
  virtual void Init() = 0;
};

}  // namespace Rindle
