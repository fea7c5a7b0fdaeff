/*
 * Turns a JSON data record into the ad ids. Only a missing record or a root that is not an object
 * fails; otherwise a config is returned even if its texts are empty, so callers check the fields
 * they need.
 */
#include "AdmobExtension/AdsConfig.h"

#include "engine/core/Resources.h"
#include "engine/log/Log.h"

namespace {

// The type check keeps get from throwing: a numeric "appid": 12 reads as empty.
std::string Text(const nlohmann::ordered_json& json, const char* key) {
  auto it = json.find(key);
  return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::shared_ptr<AdsConfig> AdsConfig::Load(std::string_view path) {
  auto record = engine::Resources::Load<engine::DataRecord>(path);
  if (!record) {
    engine::Log::Error("AdsConfig: no ads configuration at " + std::string(path));
    return nullptr;
  }
  const auto& json = record->json();
  if (!json.is_object()) {
    engine::Log::Error("AdsConfig: " + std::string(path) + " is not a record of texts");
    return nullptr;
  }
  auto config = std::make_shared<AdsConfig>();
  config->appid = Text(json, "appid");
  config->splash = Text(json, "splash");
  config->openad = Text(json, "openad");
  config->inters = Text(json, "inters");
  return config;
}
