/*
 * Reads hand-pose entries out of the parsed table and supplies the fallback pose. Each target
 * keeps its defaults unless a usable key overwrites them, so a partial entry still yields a
 * complete pose.
 */
#include "Scripts/Component/Character/HandInfo.h"

namespace Rindle::Model {

namespace {
// A value of the wrong type, such as text for a number, throws out of get; Querier::Read catches
// that and drops the whole table.
template <class T> void Take(const nlohmann::ordered_json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  out = it->template get<T>();
}
}  // namespace

const HandInfo& HandInfo::DefaultInfo() {
  static const HandInfo info;
  return info;
}

std::string HandInfo::ToString() const { return "Rindle.Model.HandInfo Name:" + name; }

void from_json(const nlohmann::ordered_json& j, ToHandInfo& info) {
  if (!j.is_object()) return;
  if (auto it = j.find("localPos"); it != j.end() && it->is_object()) {
    Take(*it, "x", info.localPos.x);
    Take(*it, "y", info.localPos.y);
    Take(*it, "z", info.localPos.z);
  }
  Take(j, "localEuler", info.localEuler);
  Take(j, "scale", info.scale);
  Take(j, "flipX", info.flipX);
  Take(j, "flipY", info.flipY);
}

void from_json(const nlohmann::ordered_json& j, HandInfo& info) {
  if (!j.is_object()) return;
  Take(j, "name", info.name);
  // A null side needs no test here, because the ToHandInfo overload returns at once for anything
  // but an object.
  if (auto it = j.find("left"); it != j.end()) from_json(*it, info.left);
  if (auto it = j.find("right"); it != j.end()) from_json(*it, info.right);
}

}  // namespace Rindle::Model
