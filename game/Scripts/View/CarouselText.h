#pragma once
#include <string>

#include "engine/platform/Platform.h"

namespace Rindle::View {

// Whether the system language's name contains "Chinese" (simplified and traditional alike).
inline bool LanguageNameIsChinese() {
  return std::string(engine::ToString(engine::Platform::systemLanguage())).find("Chinese") != std::string::npos;
}

}  // namespace Rindle::View
