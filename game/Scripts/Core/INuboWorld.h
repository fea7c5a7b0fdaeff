#pragma once

namespace Rindle {

// Scene behaviours initialised once, by their creator or at their first frame.
class INuboWorld {
 public:
  virtual ~INuboWorld() = default;
  virtual void Init() = 0;
  virtual void Dispose(bool disposing) = 0;
};

}  // namespace Rindle
