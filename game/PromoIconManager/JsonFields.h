#pragma once
// Reading promotion answers onto records by field name, the way a JSON-to-object mapper does:
// an absent key (or null) leaves the field empty, a value of the wrong kind is an error
// (thrown as std::runtime_error naming the key) so the whole answer is refused.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace DorvoFMK::detail {

using Json = nlohmann::ordered_json;

inline const Json* Member(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

[[noreturn]] inline void WrongKind(const char* key, const char* expected) {
  throw std::runtime_error(std::string("\"") + key + "\" is not " + expected);
}

inline const Json& ExpectObject(const Json& value, const char* what) {
  if (!value.is_object()) WrongKind(what, "an object");
  return value;
}

// Texts take numbers and booleans in their JSON text form, as mappers convert them.
inline void ReadText(const Json& object, const char* key, std::string& out) {
  const Json* v = Member(object, key);
  if (!v) return;
  if (v->is_string()) out = v->get<std::string>();
  else if (v->is_number() || v->is_boolean()) out = v->dump();
  else WrongKind(key, "a text");
}

inline void ReadInts(const Json& object, const char* key, std::vector<int>& out) {
  const Json* v = Member(object, key);
  if (!v) return;
  if (!v->is_array()) WrongKind(key, "a list");
  for (const Json& item : *v) {
    if (!item.is_number_integer()) WrongKind(key, "a list of whole numbers");
    const auto n = item.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) WrongKind(key, "a list of whole numbers");
    out.push_back(static_cast<int>(n));
  }
}

inline void ReadTexts(const Json& object, const char* key, std::vector<std::string>& out) {
  const Json* v = Member(object, key);
  if (!v) return;
  if (!v->is_array()) WrongKind(key, "a list");
  for (const Json& item : *v) {
    if (item.is_null()) out.emplace_back();
    else if (item.is_string()) out.push_back(item.get<std::string>());
    else WrongKind(key, "a list of texts");
  }
}

// A member object read by `read(const Json&)`.
template <class F>
void ReadObject(const Json& object, const char* key, F&& read) {
  const Json* v = Member(object, key);
  if (!v) return;
  read(ExpectObject(*v, key));
}

// A list of objects, each read by `read(const Json&)` into a new element.
template <class T, class F>
void ReadObjects(const Json& object, const char* key, std::vector<T>& out, F&& read) {
  const Json* v = Member(object, key);
  if (!v) return;
  if (!v->is_array()) WrongKind(key, "a list");
  for (const Json& item : *v) {
    T element{};
    if (!item.is_null()) read(ExpectObject(item, key), element);
    out.push_back(std::move(element));
  }
}

}  // namespace DorvoFMK::detail
