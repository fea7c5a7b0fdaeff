#pragma once
// Reading authored and stored records field by field: a missing key keeps the field's value,
// a value of the wrong kind is logged and read as the type's default, so one bad value never
// throws out of a start-up path.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "Scripts/Core/NuboConsole.h"

namespace Rindle::Data {

template <class T>
void ReadRecordField(const nlohmann::ordered_json& json, std::string_view key, T& out, std::string_view record) {
  if (!json.is_object()) return;
  auto it = json.find(key);
  if (it == json.end()) return;
  const auto& v = *it;
  bool ok = false;
  if constexpr (std::is_same_v<T, bool>) {
    ok = v.is_boolean();
  } else if constexpr (std::is_integral_v<T>) {
    ok = v.is_number_integer() && v.template get<long long>() >= static_cast<long long>(INT32_MIN) &&
         v.template get<long long>() <= static_cast<long long>(INT32_MAX);
  } else if constexpr (std::is_floating_point_v<T>) {
    ok = v.is_number();
  } else if constexpr (std::is_same_v<T, std::string>) {
    ok = v.is_string();
  }
  if (v.is_null()) {
    out = T{};
    return;
  }
  if (!ok) {
    NuboConsole::LogError(std::string(record) + "." + std::string(key) + " cannot be read from " + v.dump() +
                          "; read as default");
    out = T{};
    return;
  }
  out = v.template get<T>();
}

}  // namespace Rindle::Data
