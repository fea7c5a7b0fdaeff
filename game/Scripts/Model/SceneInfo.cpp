#include "Scripts/Model/SceneInfo.h"

#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Rindle::Model {

SceneInfo::SceneInfo(std::string room) : name(std::move(room)) {
  brightness = 1.0f;
  std::string text = engine::PlayerPrefs::GetString(Key(name), "");
  bool read = false;
  if (text.size() > 2) {
    try {
      JObject parsed = JObject::parse(text);
      if (parsed.is_object()) {
        jObject = std::move(parsed);
        isInit = RecordJson::ReadBool(jObject, "isInit");
        m_CamLoPos = {RecordJson::ReadFloat(jObject, "camLX"), RecordJson::ReadFloat(jObject, "camLY"),
                      RecordJson::ReadFloat(jObject, "camLZ")};
        playCount = RecordJson::ReadInt(jObject, "pc");
        read = true;
      }
    } catch (const std::exception& e) {
      engine::Log::Error(Key(name) + ": " + e.what());
    }
  }
  if (!read) {
    jObject = JObject::object();
    isInit = false;
    m_CamLoPos = {0, 0, -10};
  }
  ReadDefaultInfo();
}

void SceneInfo::ReadDefaultInfo() {
  auto text = [](const std::string& path) -> std::optional<std::string> {
    if (auto asset = engine::Resources::Load<engine::TextAsset>(path)) return asset->text();
    return std::nullopt;
  };
  defaultInfo = text("TextAsset/DefaultInfo/" + name);
  humanSceneInfo = text("TextAsset/DefaultInfo/human_" + name + "_SceneInfo");
}

void SceneInfo::SaveInfo(const engine::Transform* mainCamera) {
  jObject["isInit"] = isInit;
  if (mainCamera) m_CamLoPos = mainCamera->localPosition();
  jObject["camLX"] = RecordJson::Float(m_CamLoPos.x);
  jObject["camLY"] = RecordJson::Float(m_CamLoPos.y);
  jObject["camLZ"] = RecordJson::Float(m_CamLoPos.z);
  jObject["pc"] = playCount;
  engine::PlayerPrefs::SetString(Key(name), RecordJson::Text(jObject));
}

void SceneInfo::DeleteInfo() {
  jObject["isInit"] = false;
  jObject["camLX"] = 0;
  jObject["camLY"] = 0;
  jObject["camLZ"] = -10;
  engine::PlayerPrefs::SetString(Key(name), RecordJson::Text(jObject));
}

}  // namespace Rindle::Model
