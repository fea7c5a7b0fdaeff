#pragma once
// Hand poses: how an object is held in the left and in the right hand, per held object name.
// The table is the text asset "TextAsset/HandQueryInfos", a JSON array of
// {"name", "left": {"localPos": {"x","y","z"}, "localEuler", "scale", "flipX", "flipY"}, "right": {...}}.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"

namespace Rindle::Model {

struct ToHandInfo {
  engine::Vector3 localPos{0, 0, 0};
  float localEuler = 0;
  float scale = 1;
  bool flipX = false;
  bool flipY = false;

  ToHandInfo() = default;
  ToHandInfo(engine::Vector3 localPos, float localEuler, float scale, bool flipX, bool flipY)
      : localPos(localPos), localEuler(localEuler), scale(scale), flipX(flipX), flipY(flipY) {}
  ToHandInfo(engine::Vector3 localPos, float localEuler) : localPos(localPos), localEuler(localEuler) {}
  explicit ToHandInfo(engine::Vector3 localPos) : localPos(localPos) {}
};

class HandInfo {
 public:
  std::string name;
  ToHandInfo left;
  ToHandInfo right;

  // One shared pose made on first use: both hands at zero, unrotated, scale 1, unflipped.
  static const HandInfo& DefaultInfo();
  std::string ToString() const;
};

// Field-by-field mapping of the table's objects; absent or null keys keep the defaults.
void from_json(const nlohmann::ordered_json& j, ToHandInfo& info);
void from_json(const nlohmann::ordered_json& j, HandInfo& info);

}  // namespace Rindle::Model
