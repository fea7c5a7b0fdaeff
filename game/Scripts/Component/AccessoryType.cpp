/*
 * Names each accessory type and uses the same switch to tell whether a stored number is a type, so
 * a new enum value counts as known only once it has a case here.
 */
#include "Scripts/Component/AccessoryType.h"

namespace Rindle::Component {

const char* AccessoryTypeName(AccessoryType type) {
  switch (type) {
    case AccessoryType::Necklace: return "Necklace";
    case AccessoryType::Eyeglass: return "Eyeglass";
    case AccessoryType::Hat: return "Hat";
    case AccessoryType::Mask: return "Mask";
    case AccessoryType::Wing: return "Wing";
    case AccessoryType::Cape: return "Cape";
  }
  return nullptr;
}

bool IsAccessoryType(int32_t value) { return AccessoryTypeName(static_cast<AccessoryType>(value)) != nullptr; }

}  // namespace Rindle::Component
