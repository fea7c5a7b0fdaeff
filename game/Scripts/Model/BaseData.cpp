/*
 * Reads and writes the keys a saved record shares across its kinds, and repairs placement numbers
 * that cannot be used. Two reading styles meet here: Required keeps a field when its key is
 * absent, while the Read functions return a fallback for absent, null or blank values.
 * MendPlacement works on the JSON itself, so it has to run before ReadBaseKeys to affect the
 * fields. Writing sends floats through Float to keep their text short.
 */
#include "Scripts/Model/BaseData.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "Scripts/Tools/Expand/MyTools.h"
#include "Scripts/Tools/Expand/OtherExpand.h"

namespace Rindle::Model {

namespace RecordJson {

JObject Float(float value) {
  if (!std::isfinite(value)) return OtherExpand::FloatToJson(value);
  // Through the float's own shortest text, so 0.1f is stored as 0.1 and not 0.10000000149.
  char buf[32];
  // The shortest text of a float takes about 15 characters at most, so 32 bytes also leave room
  // for the terminator that strtod needs.
  auto res = std::to_chars(buf, buf + sizeof(buf), value);
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}

namespace {
// Null stands for "use the fallback": no object, no key, a JSON null or a string that counts as
// blank. Otherwise the pointer leads into j and holds only while j is unchanged.
const JObject* Find(const JObject& j, std::string_view key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return nullptr;
  if (it->is_string() && ToolsByTovik::MyTools::IsNull(it->get_ref<const std::string&>())) return nullptr;
  return &*it;
}
}  // namespace

float ReadFloat(const JObject& j, std::string_view key, float fallback) {
  const JObject* v = Find(j, key);
  // The fallback covers only what Find rejects. A value that is present but cannot be converted is
  // left to ConvertJToken to deal with.
  return v ? OtherExpand::ConvertJToken<float>(*v) : fallback;
}
int32_t ReadInt(const JObject& j, std::string_view key, int32_t fallback) {
  const JObject* v = Find(j, key);
  return v ? OtherExpand::ConvertJToken<int32_t>(*v) : fallback;
}
bool ReadBool(const JObject& j, std::string_view key, bool fallback) {
  const JObject* v = Find(j, key);
  return v ? OtherExpand::ConvertJToken<bool>(*v) : fallback;
}
std::string ReadString(const JObject& j, std::string_view key) {
  const JObject* v = Find(j, key);
  return v ? OtherExpand::ConvertJToken<std::string>(*v) : std::string();
}

// Indents by two spaces. The dump throws if a string in the record is not valid UTF-8.
std::string Text(const JObject& value) { return value.dump(2); }

namespace {
// A failed conversion and an infinite or NaN result both count as no value, so callers need no
// exception handling of their own.
std::optional<float> FiniteAt(const JObject* j, const char* key) {
  if (!j || !j->is_object()) return std::nullopt;
  auto it = j->find(key);
  if (it == j->end()) return std::nullopt;
  try {
    float v = OtherExpand::ConvertJToken<float>(*it);
    if (std::isfinite(v)) return v;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}
}  // namespace

// Replaces unusable placement numbers in the record and returns the keys it changed. A
// "localScale" that is not finite becomes 2 if the fallback record has 2 there, or 1 if the
// fallback has no usable number either. Keys are judged one by one, so good values beside a bad
// one stay as they are.
std::vector<std::string> MendPlacement(JObject& record, const std::function<const JObject*()>& fallbackOf) {
  static const std::pair<const char*, float> keys[] = {
      {"localPositionX", 0.0f},      {"localPositionY", 0.0f},      {"localPositionZ", 0.0f},
      {"firstlocalPositionX", 0.0f}, {"firstlocalPositionY", 0.0f}, {"firstlocalPositionZ", 0.0f},
      {"eulerAngles", 0.0f},         {"startEuler", 0.0f},          {"moveEuler", 0.0f},
      {"localScale", 1.0f},          {"firstLocalScale", 1.0f}};
  std::vector<std::string> mended;
  if (!record.is_object()) return mended;
  const JObject* fallback = nullptr;
  // Kept apart from the pointer because fallbackOf may return null, and that answer must not cause
  // a second call.
  bool asked = false;
  for (auto [key, fieldDefault] : keys) {
    auto it = record.find(key);
    // Absent and null keys read as the field's default already.
    if (it == record.end() || it->is_null()) continue;
    // Blank strings are left in place, as Find treats them like absent keys.
    if (it->is_string() && ToolsByTovik::MyTools::IsNull(it->get_ref<const std::string&>())) continue;
    if (FiniteAt(&record, key)) continue;
    // The fallback is fetched at the first bad key and at most once, so a sound record costs no
    // lookup. The record it points to must stay alive until the loop ends.
    if (!asked && fallbackOf) fallback = fallbackOf();
    asked = true;
    *it = Float(FiniteAt(fallback, key).value_or(fieldDefault));
    mended.emplace_back(key);
  }
  return mended;
}

}  // namespace RecordJson

namespace {

using namespace RecordJson;

// Required keys: an absent key keeps the field as it is; null reads as the type's default.
template <class T> void Required(const JObject& j, const char* key, T& field) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (it->is_null()) {
    field = T{};
    return;
  }
  if constexpr (std::is_same_v<T, std::string>) {
    field = OtherExpand::ConvertJToken<std::string>(*it);
  } else {
    field = OtherExpand::ConvertJToken<T>(*it);
  }
}

// Texts whose default is "no text" are written as null while empty; ids keep their text.
JObject OptText(const std::string& text) { return text.empty() ? JObject() : JObject(text); }

}  // namespace

// Fills the fields in sequence, so an exception midway leaves the earlier ones already changed.
// The "hQ" flag has no field here and goes back to the caller as the result.
bool BaseData::ReadBaseKeys(const JObject& j) {
  if (!j.is_object()) throw std::invalid_argument("a record must be a JSON object");
  Required(j, "instanceId", instanceId);
  Required(j, "prefabId", prefabId);
  Required(j, "parentId", parentId);
  Required(j, "firstParentId", firstParentId);
  Required(j, "canEat", canEat);
  Required(j, "canSit", canSit);
  Required(j, "canDrag", canDrag);
  Required(j, "name", name);
  Required(j, "sceneName", sceneName);
  Required(j, "containerId", containerId);
  Required(j, "sortingOrder", sortingOrder);
  Required(j, "localPositionX", localPositionX);
  Required(j, "localPositionY", localPositionY);
  Required(j, "localPositionZ", localPositionZ);
  // Zeroed first so that an absent key reads as 0 instead of keeping the current value, as
  // localScale does. firstOrder below is handled the same way.
  firstLocalScale = 0;
  Required(j, "firstLocalScale", firstLocalScale);
  Required(j, "firstlocalPositionX", firstlocalPositionX);
  Required(j, "firstlocalPositionY", firstlocalPositionY);
  Required(j, "firstlocalPositionZ", firstlocalPositionZ);
  firstOrder = 0;
  Required(j, "firstOrder", firstOrder);
  Required(j, "localScale", localScale);
  Required(j, "eulerAngles", eulerAngles);
  Required(j, "moveEuler", moveEuler);
  Required(j, "startEuler", startEuler);
  Required(j, "abFolder", abFolder);
  Required(j, "abPath", abPath);
  Required(j, "layer", layer);
  Required(j, "use", use);
  // Read through an integer that starts at the current value: an absent key keeps the type, and
  // null gives the type numbered 0.
  int32_t kind = static_cast<int32_t>(componetType);
  Required(j, "componetType", kind);
  componetType = static_cast<ComponentType>(kind);
  // Unlike the Required keys, an absent "dw" or "adx" overwrites what the field held before.
  clickWeight = ReadInt(j, "dw");
  auto sprites = j.find("spritesJArray");
  // An absent key keeps the current list, null unsets it, an array replaces it, and anything else
  // throws.
  if (sprites != j.end()) {
    if (sprites->is_null()) {
      spritesAbPath.reset();
    } else if (sprites->is_array()) {
      std::vector<std::string> list;
      list.reserve(sprites->size());
      // A null element becomes an empty string, so later sprites keep their index. The list is
      // built aside and moved in at the end, so a failed conversion leaves the old one whole.
      for (auto& s : *sprites) list.push_back(s.is_null() ? std::string() : OtherExpand::ConvertJToken<std::string>(s));
      spritesAbPath = std::move(list);
    } else {
      throw std::invalid_argument("spritesJArray must be an array: " + sprites->dump());
    }
  }
  appendix = ReadString(j, "adx");
  return ReadBool(j, "hQ");
}

// Keys that j already has and this method does not write are kept, so a caller can add its own
// before or after. The position comes from lp and not from the localPosition fields, and hasQuote
// is the value ReadBaseKeys later returns.
void BaseData::WriteBaseKeys(JObject& j, engine::Vector3 lp, bool hasQuote) const {
  if (!j.is_object()) j = JObject::object();
  j["instanceId"] = instanceId;
  j["prefabId"] = prefabId;
  j["parentId"] = parentId;
  j["firstParentId"] = OptText(firstParentId);
  j["canEat"] = canEat;
  j["canSit"] = canSit;
  j["canDrag"] = canDrag;
  j["name"] = OptText(name);
  j["sceneName"] = OptText(sceneName);
  j["containerId"] = containerId;
  j["sortingOrder"] = sortingOrder;
  j["localPositionX"] = Float(lp.x);
  j["localPositionY"] = Float(lp.y);
  j["localPositionZ"] = Float(lp.z);
  j["firstlocalPositionX"] = Float(firstlocalPositionX);
  j["firstlocalPositionY"] = Float(firstlocalPositionY);
  j["firstlocalPositionZ"] = Float(firstlocalPositionZ);
  // A character in the drawer keeps scale 1 in its record whatever its drawn scale.
  if (componetType == ComponentType::Human && onScroll) {
    j["localScale"] = 1;
  } else {
    j["localScale"] = Float(localScale);
  }
  j["firstLocalScale"] = Float(firstLocalScale);
  j["firstOrder"] = firstOrder;
  j["eulerAngles"] = Float(eulerAngles);
  j["moveEuler"] = Float(moveEuler);
  j["startEuler"] = Float(startEuler);
  j["abFolder"] = OptText(abFolder);
  j["abPath"] = OptText(abPath);
  j["layer"] = layer;
  j["use"] = use;
  j["componetType"] = static_cast<int32_t>(componetType);
  // An unset list is written as an empty array, so it reads back as an empty list and not as
  // unset.
  JObject sprites = JObject::array();
  if (spritesAbPath)
    for (auto& s : *spritesAbPath) sprites.push_back(s);
  j["spritesJArray"] = std::move(sprites);
  j["hQ"] = hasQuote;
  j["dw"] = clickWeight;
  j["adx"] = OptText(appendix);
}

std::string BaseData::ToString() const { return name + "(" + instanceId + ")"; }

// Joins folder and name with exactly one slash: "a/b/" and "/c" give "a/b/c". A blank abFolder
// gives way to the room. If the folder is empty after trimming, as with "/", the name stands alone
// without its leading slashes.
std::string DeriveAbPath(std::string_view abFolder, std::string_view name, std::string_view room) {
  std::string folder(ToolsByTovik::MyTools::IsNull(abFolder) ? room : abFolder);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  std::string_view n = name;
  while (!n.empty() && n.front() == '/') n.remove_prefix(1);
  if (folder.empty()) return std::string(n);
  return folder + "/" + std::string(n);
}

}  // namespace Rindle::Model
