#pragma once
#include <memory>

namespace Rindle {

// Cloneable game records (touch records, room units).
class INuboObject {
 public:
  virtual ~INuboObject() = default;
  virtual std::shared_ptr<INuboObject> Clone() const = 0;
};

}  // namespace Rindle
