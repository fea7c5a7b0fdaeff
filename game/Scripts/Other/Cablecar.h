#pragma once
// The cable car's behaviour object; it has nothing of its own yet.
#include "Scripts/Core/BaseScript.h"

namespace Rindle::Other {

class Cablecar : public BaseScript {
 public:
  void OnDestroy() override;
};

}  // namespace Rindle::Other
