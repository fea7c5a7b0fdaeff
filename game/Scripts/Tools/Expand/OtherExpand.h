#pragma once
// Static helpers of the game: edges of bounds boxes, sprite setting, PNG saving, camera fitting
// and typed reads from JSON objects. JSON reads follow one rule: a key that is absent, null, or
// holds a null-like text (MyTools::IsNull) reads as T's default; anything else is converted and
// a conversion failure is logged and thrown to the caller.
#include <cmath>
#include <functional>
#include <memory>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/Core/Halvo/Vct3.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/log/Log.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class Sprite;
class SpriteRenderer;
class Texture2D;
}  // namespace engine

class OtherExpand {
 public:
  using JObject = nlohmann::ordered_json;

  OtherExpand() = delete;

  // Midpoints of the bottom, top, left and right edges of a bounds box (centre and half
  // extents); z is always 0.
  // Sets the sprite, then runs `callback` if given; nothing at all for a null renderer.
  static void SetSprite(engine::SpriteRenderer* spriteRenderer, std::shared_ptr<engine::Sprite> sprite,
                        const std::function<void()>& callback = {});
  // Writes the PNG encoding to `path` + ".png" (unless it already ends so), inside the data
  // folder. Returns the path written, or "" when the path is refused or the write fails.
  static std::string SaveTexture2DToLocal(const engine::Texture2D& texture, std::string path);
  // Below 16:9 the orthographic size grows so the visible width equals that of a 16:9 screen
  // at the old size; at 16:9 or wider nothing changes.
  static void FitCamera(engine::Camera* camera);

  template <class B> static engine::Vector3 Down(const B& bounds) {
    return {bounds.center.x, bounds.center.y - bounds.extents.y, 0.0f};
  }
  template <class B> static engine::Vector3 Up(const B& bounds) {
    return {bounds.center.x, bounds.center.y + bounds.extents.y, 0.0f};
  }
  template <class B> static engine::Vector3 Left(const B& bounds) {
    return {bounds.center.x - bounds.extents.x, bounds.center.y, 0.0f};
  }
  template <class B> static engine::Vector3 Right(const B& bounds) {
    return {bounds.center.x + bounds.extents.x, bounds.center.y, 0.0f};
  }

  // Lenient conversion of a JSON value to T, as the records are read: numbers from numeric
  // texts, texts from numbers, floats also from "Infinity", "-Infinity" and "NaN" (the encoding
  // FloatToJson writes for values JSON numbers cannot hold). Throws std::invalid_argument.
  template <class T> static T ConvertJToken(const JObject& value);
  // A float as JSON; infinities and NaN become the texts ConvertJToken reads back.
  static JObject FloatToJson(double value);

  template <class T> static T GetValueFromJObject(const JObject& jObject, std::string_view key) {
    if (!jObject.is_object()) return T{};
    auto it = jObject.find(key);
    if (it == jObject.end() || it->is_null()) return T{};
    if (it->is_string() && ToolsByTovik::MyTools::IsNull(it->template get_ref<const std::string&>())) return T{};
    try {
      return ConvertJToken<T>(*it);
    } catch (const std::exception& e) {
      engine::Log::Error(it->dump());
      engine::Log::Error(e.what());
      throw;
    }
  }

  // (found, value): found when the key exists; no null-like test.
  template <class T> static std::pair<bool, T> TryGetValue(const JObject& jObject, std::string_view key) {
    if (!jObject.is_object()) return {false, T{}};
    auto it = jObject.find(key);
    if (it == jObject.end()) return {false, T{}};
    if (it->is_null()) return {true, T{}};
    return {true, ConvertJToken<T>(*it)};
  }

  // Null for a null array and for one with fewer than two elements (a one-element array gives
  // null, not a list of one); else the array as a list of T.
  template <class T> static std::optional<std::vector<T>> GetListFromJArray(const JObject& jArray) {
    if (!jArray.is_array() || jArray.size() < 2) return std::nullopt;
    std::vector<T> out;
    out.reserve(jArray.size());
    for (auto& v : jArray) out.push_back(v.is_null() ? T{} : ConvertJToken<T>(v));
    return out;
  }
  template <class T> static std::optional<std::vector<T>> GetListFromJArray(const JObject* jArray) {
    if (jArray == nullptr) return std::nullopt;
    return GetListFromJArray<T>(*jArray);
  }

  // Annotations attached to enumeration members (the universal container turns its condition
  // and effect kinds into objects through them). Null when the member has none.
  template <class A, class E> static void SetScriptType(E member, A annotation) {
    ScriptTypes<A>()[{std::type_index(typeid(E)), static_cast<long long>(member)}] = std::move(annotation);
  }
  template <class A, class E> static const A* GetScriptType(E member) {
    auto& t = ScriptTypes<A>();
    auto it = t.find({std::type_index(typeid(E)), static_cast<long long>(member)});
    return it == t.end() ? nullptr : &it->second;
  }

  static Rindle::Halvo::Vct3 ToVct3(const engine::Vector3& vector) { return Rindle::Halvo::Vct3(vector); }

 private:
  template <class A> static std::map<std::pair<std::type_index, long long>, A>& ScriptTypes() {
    static std::map<std::pair<std::type_index, long long>, A> table;
    return table;
  }
  static double ParseNumberText(const std::string& text, bool integral);
  static bool ParseBoolText(const std::string& text, bool& out);
};

template <class T> T OtherExpand::ConvertJToken(const JObject& value) {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0.0;
    if (value.is_string()) {
      bool b = false;
      if (ParseBoolText(value.get_ref<const std::string&>(), b)) return b;
    }
    throw std::invalid_argument("cannot convert " + value.dump() + " to bool");
  } else if constexpr (std::is_arithmetic_v<U>) {
    double d = 0;
    if (value.is_number()) {
      d = value.get<double>();
    } else if (value.is_boolean()) {
      d = value.get<bool>() ? 1.0 : 0.0;
    } else if (value.is_string()) {
      d = ParseNumberText(value.get_ref<const std::string&>(), std::is_integral_v<U>);
    } else {
      throw std::invalid_argument("cannot convert " + value.dump() + " to a number");
    }
    if constexpr (std::is_integral_v<U>) {
      if (value.is_number_integer()) return static_cast<U>(value.get<long long>());
      if (!std::isfinite(d)) throw std::invalid_argument("cannot convert " + value.dump() + " to an integer");
      d = std::nearbyint(d);
      if (d < static_cast<double>(std::numeric_limits<U>::lowest()) || d > static_cast<double>(std::numeric_limits<U>::max()))
        throw std::invalid_argument("value out of range: " + value.dump());
      return static_cast<U>(d);
    } else {
      return static_cast<U>(d);
    }
  } else if constexpr (std::is_same_v<U, std::string>) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_number_float()) return ToolsByTovik::MyTools::FloatText(static_cast<float>(value.get<double>()));
    return value.dump();
  } else if constexpr (std::is_same_v<U, JObject>) {
    return value;
  } else {
    try {
      return value.get<U>();
    } catch (const nlohmann::json::exception& e) {
      throw std::invalid_argument(e.what());
    }
  }
}

namespace ToolsByTovik {
template <class T> std::optional<std::vector<T>> MyTools::ReadJsonToList(std::string_view json) {
  if (IsNull(json) || json.size() < 3) return std::nullopt;
  nlohmann::ordered_json arr;
  if (!ParseJsonArray(json, arr)) return std::nullopt;
  return OtherExpand::GetListFromJArray<T>(arr);
}
}  // namespace ToolsByTovik
