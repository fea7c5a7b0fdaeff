#pragma once
// An object's asset state.
#include <cstdint>

namespace Rindle::Component {

enum class Loaded : int32_t { None = 0, Loading = 1, Completed = 2, Dispose = 3 };

}  // namespace Rindle::Component
