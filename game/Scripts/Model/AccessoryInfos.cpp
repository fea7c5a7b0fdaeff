/*
 * Fills accessory rows from JSON, with the outer row reading each character's entry through the
 * inner from_json. Missing or null fields leave the target untouched.
 */
#include "Scripts/Model/AccessoryInfos.h"

namespace Rindle::Model {

namespace {
template <class T> void Take(const nlohmann::ordered_json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  out = it->template get<T>();
}
void TakeVector(const nlohmann::ordered_json& j, const char* key, engine::Vector3& out) {
  auto it = j.find(key);
  // A vector that is not an object is skipped without an error, while a wrongly typed x, y or z
  // inside one still throws. Each axis may be absent on its own.
  if (it == j.end() || !it->is_object()) return;
  Take(*it, "x", out.x);
  Take(*it, "y", out.y);
  Take(*it, "z", out.z);
}
}  // namespace

void from_json(const nlohmann::ordered_json& j, AccInfoOfCharacter& info) {
  if (!j.is_object()) return;
  Take(j, "name", info.name);
  Take(j, "localScale", info.localScale);
  TakeVector(j, "localPosition", info.localPosition);
  Take(j, "backScale", info.backScale);
  TakeVector(j, "backPos", info.backPos);
}

void from_json(const nlohmann::ordered_json& j, AccessoryInfos& infos) {
  if (!j.is_object()) return;
  Take(j, "id", infos.id);
  // A character value that is not an object still gets an entry, holding the defaults with scale
  // 0.
  if (auto it = j.find("infos"); it != j.end() && it->is_object())
    for (auto& [key, value] : it->items()) infos.infos[key] = value.get<AccInfoOfCharacter>();
}

}  // namespace Rindle::Model
