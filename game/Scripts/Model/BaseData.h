#pragma once
// The persisted record of one room object or character, and the JSON layout rooms store it in.
// A record is owned by its object and shared by pointer with the room model's tables.
//
// JSON keys are the field names, except "spritesJArray" (spritesAbPath), "dw" (clickWeight) and
// "adx" (appendix); the JSON object also carries "hQ", the object's hasQuote flag. Float values
// that JSON numbers cannot hold (±infinity, NaN) are written as the texts "Infinity",
// "-Infinity" and "NaN" and read back from them, so such values survive a save.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/Model/ComponentType.h"
#include "engine/math/Math.h"

namespace Rindle::Model {

using JObject = nlohmann::ordered_json;

class BaseData {
 public:
  std::string name;
  std::string instanceId;
  int32_t prefabId = -1;
  std::string parentId;
  bool use = true;
  bool canEat = false;
  bool canSit = false;
  std::string sceneName;
  std::string firstParentId;
  std::string containerId;
  int32_t sortingOrder = 0;
  int32_t firstOrder = 0;
  float localPositionX = 0;
  float localPositionY = 0;
  float firstlocalPositionZ = 0;
  float firstlocalPositionX = 0;
  float firstlocalPositionY = 0;
  float localPositionZ = 0;
  float eulerAngles = 0;
  float startEuler = 0;
  float moveEuler = 0;
  float localScale = 1;
  float firstLocalScale = 1;
  int32_t layer = 0;
  std::string clothId;
  std::string capId;
  int32_t legId = -1;
  int32_t headId = -1;
  int32_t eyeId = -1;
  int32_t handId = -1;
  int32_t mouthId = -1;
  HumanState humanState = HumanState::Default;
  bool onScroll = false;
  std::string stateName = "None";
  bool isLeftHand = false;
  bool flipX = false;
  bool flipY = false;
  bool canDrag = false;
  int32_t foodId = 0;
  FoodType foodType = FoodType::None;
  ComponentType componetType = ComponentType::Default;
  bool canSynthesis = false;
  std::string abFolder;
  std::string abPath;
  // Absent (not merely empty) until a record names its sprites.
  std::optional<std::vector<std::string>> spritesAbPath;
  int32_t clickWeight = 0;
  std::string appendix;

  // Fills the base keys from `jObject` in the order objects read them; returns the value of
  // "hQ" (tolerant). Absent keys keep the field's default, except "firstLocalScale" and
  // "firstOrder", which read 0. Throws std::invalid_argument for a value of the wrong type.
  bool ReadBaseKeys(const JObject& jObject);

  // Writes the base keys in their stored order. `localPosition` is the object's live local
  // position; `hasQuote` goes to "hQ".
  void WriteBaseKeys(JObject& jObject, engine::Vector3 localPosition, bool hasQuote) const;

  std::string ToString() const;
};

// A second record kind that nothing creates or reads.
class FoodData {
 public:
  std::string name;
  int32_t id = 0;
  std::string path;
};

// JSON helpers of the record layer.
namespace RecordJson {
// A float as JSON: finite values as their shortest float text, the others as text.
JObject Float(float value);
// Tolerant typed reads (absent, null or null-like: the type's default).
float ReadFloat(const JObject& jObject, std::string_view key, float fallback = 0.0f);
int32_t ReadInt(const JObject& jObject, std::string_view key, int32_t fallback = 0);
bool ReadBool(const JObject& jObject, std::string_view key, bool fallback = false);
std::string ReadString(const JObject& jObject, std::string_view key);
// The default indented rendering stored texts use.
std::string Text(const JObject& value);
// Where and how an object is placed (positions, angles, scales) must be finite numbers: the
// physics world aborts on anything else and a child could never reach the object. Each such
// key of `record` that does not read as a finite float is replaced by the same key of
// `fallback` (the room's shipped record of the object) when that one does, else by the
// field's default. Returns the keys replaced. Other keys (a container's endless "dis") keep
// their ±infinity.
// `fallback` is asked for only when something needs replacing.
std::vector<std::string> MendPlacement(JObject& record, const std::function<const JObject*()>& fallback);
}  // namespace RecordJson

// The template path below "Prefabs/" of a record that names none: the folder and the name
// joined by exactly one "/" (the room's name stands in for an empty folder).
std::string DeriveAbPath(std::string_view abFolder, std::string_view name, std::string_view room);

}  // namespace Rindle::Model
