#pragma once
// The kinds of accessory. The value is also the sorting order a worn accessory gets, so capes
// and wings are drawn behind the character and masks in front of everything.
#include <array>
#include <cstdint>

namespace Rindle::Component {

enum class AccessoryType : int32_t { Necklace = 0, Eyeglass = 1, Hat = 2, Mask = 100, Wing = -100, Cape = -2 };

// In the order of their declaration: Hat, Eyeglass, Necklace, Cape, Wing, Mask.
inline constexpr std::array<AccessoryType, 6> kAllAccessoryTypes{AccessoryType::Hat,  AccessoryType::Eyeglass,
                                                                  AccessoryType::Necklace, AccessoryType::Cape,
                                                                  AccessoryType::Wing, AccessoryType::Mask};

// "Hat", "Eyeglass", …; null for a value that is no type.
const char* AccessoryTypeName(AccessoryType type);
// Whether a stored number is one of the types.
bool IsAccessoryType(int32_t value);

}  // namespace Rindle::Component
