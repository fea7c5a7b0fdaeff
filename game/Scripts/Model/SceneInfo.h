#pragma once
// A room's small stored header under "DefaultInfo/" + room + "Scene": whether its records have
// been initialised, where the room camera was, how often the room was entered. It also carries
// the texts of the room's shipped default records.
#include <optional>
#include <string>

#include "Scripts/Model/BaseData.h"
#include "engine/math/Math.h"

namespace engine {
class Transform;
}

namespace Rindle::Model {

class SceneInfo {
 public:
  explicit SceneInfo(std::string name);

  bool isInit = false;
  std::string name;
  std::optional<std::string> defaultInfo;
  std::optional<std::string> humanSceneInfo;
  JObject jObject = JObject::object();
  float brightness = 1.0f;
  int playCount = 0;

  engine::Vector3 CamLoPos() const { return m_CamLoPos; }
  void SetCamLoPos(engine::Vector3 value) { m_CamLoPos = value; }

  static std::string Key(const std::string& room) { return "DefaultInfo/" + room + "Scene"; }

  void ReadDefaultInfo();
  // Takes the camera's local position (when there is a camera) and stores the header.
  void SaveInfo(const engine::Transform* mainCamera);
  // Stores a header that reads "not initialised" with the camera at (0, 0, -10); the camera
  // position in memory stays as it was.
  void DeleteInfo();

 private:
  engine::Vector3 m_CamLoPos{0, 0, -10};
};

}  // namespace Rindle::Model
