/*
 * Checks the language once, in Start, by substring, so a name such as "ChineseSimplified" keeps
 * the object shown.
 */
#include "CPNS/ZhOnly.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"

namespace CPNS {

void ZhOnly::Start() {
  const std::string language = engine::ToString(engine::Platform::systemLanguage());
  if (language.find("Chinese") == std::string::npos) gameObject()->SetActive(false);
}

}  // namespace CPNS
