/*
 * Converts a soil's plant list to a JSON array and back. PlantsToJson and PlantsFromJson mirror
 * each other key by key, so a key renamed in one must be renamed in the other or its value is lost
 * on loading. Reading tolerates missing or mistyped parts, and the order of plants, fruits and
 * stages survives the round trip.
 */
#include "Scripts/Component/Container/PlantData.h"

namespace Rindle::Component::Container {

namespace {

Model::JObject Pos(engine::Vector3 v) {
  Model::JObject o = Model::JObject::object();
  o["x"] = Model::RecordJson::Float(v.x);
  o["y"] = Model::RecordJson::Float(v.y);
  o["z"] = Model::RecordJson::Float(v.z);
  return o;
}

// Takes the entry that holds "pos", not the position itself; without an object under that key the
// result is the origin.
engine::Vector3 ReadPos(const Model::JObject& o) {
  auto it = o.find("pos");
  if (it == o.end() || !it->is_object()) return {0, 0, 0};
  return {Model::RecordJson::ReadFloat(*it, "x"), Model::RecordJson::ReadFloat(*it, "y"),
          Model::RecordJson::ReadFloat(*it, "z")};
}

// Returns a reference, so the fallback is a static array that outlives the call. A missing or
// mistyped key then simply makes the caller's loop run zero times.
const Model::JObject& Array(const Model::JObject& o, const char* key) {
  static const Model::JObject empty = Model::JObject::array();
  auto it = o.find(key);
  return it != o.end() && it->is_array() ? *it : empty;
}

}  // namespace

Model::JObject PlantsToJson(const std::vector<Plant>& plants) {
  Model::JObject out = Model::JObject::array();
  for (const Plant& p : plants) {
    Model::JObject po = Model::JObject::object();
    po["name"] = p.name;
    Model::JObject fruits = Model::JObject::array();
    for (const FruitsInfo& f : p.fruitsInfos) {
      Model::JObject fo = Model::JObject::object();
      fo["name"] = f.name;
      fo["pos"] = Pos(f.pos);
      fruits.push_back(std::move(fo));
    }
    po["fruitsInfos"] = std::move(fruits);
    Model::JObject stages = Model::JObject::array();
    for (const PlantStage& s : p.plantStages) {
      Model::JObject so = Model::JObject::object();
      so["name"] = s.name;
      so["pos"] = Pos(s.pos);
      so["defaultName"] = s.defaultName;
      so["growName"] = s.growName;
      stages.push_back(std::move(so));
    }
    po["plantStages"] = std::move(stages);
    out.push_back(std::move(po));
  }
  return out;
}

std::vector<Plant> PlantsFromJson(const Model::JObject& array) {
  std::vector<Plant> out;
  if (!array.is_array()) return out;
  for (const auto& po : array) {
    if (!po.is_object()) continue;
    Plant p;
    p.name = Model::RecordJson::ReadString(po, "name");
    for (const auto& fo : Array(po, "fruitsInfos")) {
      if (!fo.is_object()) continue;
      // The braces fill FruitsInfo by position: name first, then pos, as the class declares them.
      p.fruitsInfos.push_back({Model::RecordJson::ReadString(fo, "name"), ReadPos(fo)});
    }
    for (const auto& so : Array(po, "plantStages")) {
      if (!so.is_object()) continue;
      PlantStage s;
      s.name = Model::RecordJson::ReadString(so, "name");
      s.pos = ReadPos(so);
      s.defaultName = Model::RecordJson::ReadString(so, "defaultName");
      s.growName = Model::RecordJson::ReadString(so, "growName");
      p.plantStages.push_back(std::move(s));
    }
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace Rindle::Component::Container
