/*
 * Loads a room's header when constructed and writes it back on SaveInfo or DeleteInfo. The parsed
 * header stays in jObject and only the known keys are overwritten, so other keys in it survive a
 * save. isInit tells SceneModel whether to read the stored records or the default texts fetched by
 * ReadDefaultInfo.
 */
#include "Scripts/Model/SceneInfo.h"

#include <cmath>
#include <limits>

#include "Scripts/Model/StoredText.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Rindle::Model {

namespace {

// "pc" as a count: whole, at least 0 and at most the largest int (a larger stored value
// stays at the top rather than wrapping).
int ReadPlayCount(const JObject& header) {
  auto it = header.find("pc");
  if (it == header.end() || it->is_null()) return 0;
  double value = 0;
  // Integers skip ReadFloat because a float is exact only up to 16777216, so 16777217 would lose
  // its last unit. The limit test comes before the cast: 3000000000 gives 2147483647, 2.7 gives 2
  // and -4 gives 0.
  if (it->is_number_integer()) {
    value = it->is_number_unsigned() ? static_cast<double>(it->get<unsigned long long>())
                                     : static_cast<double>(it->get<long long>());
  } else {
    value = RecordJson::ReadFloat(header, "pc");
  }
  if (!std::isfinite(value) || value <= 0) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

}  // namespace

SceneInfo::SceneInfo(std::string room) : name(std::move(room)) {
  brightness = 1.0f;
  // A header that cannot be used is kept aside; whether the room has stored records then
  // decides where it is built from.
  const std::string key = Key(name);
  const std::string records = name + "info";
  std::optional<JObject> stored = StoredText::ReadJson(
      key,
      [](const JObject& header) -> std::string {
        if (!header.is_object()) return "not an object";
        // An empty object would read as "not initialised" and send the room to its defaults even
        // if it has stored records. Rejecting it lets the check for those records decide.
        if (header.empty()) return "empty";
        try {
          (void)RecordJson::ReadBool(header, "isInit");
          // These are trial reads: a value of the wrong type throws here and rejects the header,
          // so the same reads below cannot fail on it.
          for (const char* k : {"camLX", "camLY", "camLZ"}) (void)RecordJson::ReadFloat(header, k);
        } catch (const std::exception& e) {
          return e.what();
        }
        return "";
      },
      "a fresh header (the room's stored records, where there are any)");
  if (stored) {
    jObject = std::move(*stored);
    isInit = RecordJson::ReadBool(jObject, "isInit");
    m_CamLoPos = {RecordJson::ReadFloat(jObject, "camLX"), RecordJson::ReadFloat(jObject, "camLY"),
                  RecordJson::ReadFloat(jObject, "camLZ")};
    playCount = ReadPlayCount(jObject);
  } else {
    jObject = JObject::object();
    isInit = engine::PlayerPrefs::HasKey(records);
    m_CamLoPos = {0, 0, -10};
  }
  ReadDefaultInfo();
}

void SceneInfo::ReadDefaultInfo() {
  auto text = [](const std::string& path) -> std::optional<std::string> {
    // A missing asset stays distinct from an empty text; SceneModel reads nothing at all when the
    // default records are absent.
    if (auto asset = engine::Resources::Load<engine::TextAsset>(path)) return asset->text();
    return std::nullopt;
  };
  defaultInfo = text("TextAsset/DefaultInfo/" + name);
  humanSceneInfo = text("TextAsset/DefaultInfo/human_" + name + "_SceneInfo");
}

void SceneInfo::SaveInfo(const engine::Transform* mainCamera) {
  jObject["isInit"] = isInit;
  // Without a camera the last known position is stored again.
  if (mainCamera) m_CamLoPos = mainCamera->localPosition();
  jObject["camLX"] = RecordJson::Float(m_CamLoPos.x);
  jObject["camLY"] = RecordJson::Float(m_CamLoPos.y);
  jObject["camLZ"] = RecordJson::Float(m_CamLoPos.z);
  jObject["pc"] = playCount;
  engine::PlayerPrefs::SetString(Key(name), RecordJson::Text(jObject));
}

void SceneInfo::DeleteInfo() {
  // Only the stored header changes; isInit in memory keeps its value, and "pc" stays as last
  // loaded or saved.
  jObject["isInit"] = false;
  jObject["camLX"] = 0;
  jObject["camLY"] = 0;
  jObject["camLZ"] = -10;
  engine::PlayerPrefs::SetString(Key(name), RecordJson::Text(jObject));
}

}  // namespace Rindle::Model
