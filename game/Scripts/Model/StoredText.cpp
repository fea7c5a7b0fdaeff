#include "Scripts/Model/StoredText.h"

#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/io/JsonText.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Rindle::Model {

using engine::PlayerPrefs;

std::string StoredText::RecoveryKey(const std::string& key) {
  const std::string base = "Recovery/" + key;
  if (!PlayerPrefs::HasKey(base)) return base;
  for (int n = 2;; ++n) {
    std::string candidate = base + "#" + std::to_string(n);
    if (!PlayerPrefs::HasKey(candidate)) return candidate;
  }
}

void StoredText::KeepAside(const std::string& key, const std::string& text, const std::string& why,
                           const std::string& fallback) {
  std::string aside;
  bool kept = PlayerPrefs::Transaction([&] {
    aside = RecoveryKey(key);
    PlayerPrefs::SetString(aside, text);
    PlayerPrefs::DeleteKey(key);
  });
  if (kept) {
    engine::Log::Error("\"" + key + "\" cannot be read (" + why + "); it is kept under \"" + aside + "\" and " +
                       fallback + " is used instead");
  } else {
    engine::Log::Error("\"" + key + "\" cannot be read (" + why + ") and could not be kept aside; " + fallback +
                       " is used instead");
  }
}

std::optional<std::string> StoredText::Read(const std::string& key, const std::string& fallback) {
  switch (PlayerPrefs::KindOf(key)) {
    case PlayerPrefs::ValueKind::None: return std::nullopt;
    case PlayerPrefs::ValueKind::String: return PlayerPrefs::GetString(key, "");
    case PlayerPrefs::ValueKind::Int:
      KeepAside(key, std::to_string(PlayerPrefs::GetInt(key)), "a number, not a text", fallback);
      return std::nullopt;
    case PlayerPrefs::ValueKind::Float:
      KeepAside(key, ToolsByTovik::MyTools::FloatText(PlayerPrefs::GetFloat(key)), "a number, not a text", fallback);
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<JObject> StoredText::ReadJson(const std::string& key, const ShapeCheck& shape,
                                            const std::string& fallback) {
  std::optional<std::string> text = Read(key, fallback);
  if (!text) return std::nullopt;
  std::string why;
  JObject value = JObject::value_t::discarded;
  if (text->find_first_not_of(" \t\r\n") == std::string::npos) {
    why = "empty";
  } else {
    value = engine::json::Parse(*text, &why);
    if (!value.is_discarded() && shape) why = shape(value);
  }
  if (why.empty()) return value;
  KeepAside(key, *text, why, fallback);
  return std::nullopt;
}

std::string StoredText::Array(const JObject& value) { return value.is_array() ? "" : "not an array"; }

std::string StoredText::Object(const JObject& value) {
  if (!value.is_object()) return "not an object";
  return value.empty() ? "empty" : "";
}

std::string StoredText::RecordArray(const JObject& value) {
  if (!value.is_array()) return "not an array";
  for (const auto& e : value) {
    if (!e.is_object()) continue;
    auto it = e.find("instanceId");
    if (it != e.end() && it->is_string() && !ToolsByTovik::MyTools::IsNull(it->get_ref<const std::string&>()))
      return "";
  }
  return "no record in it";
}

}  // namespace Rindle::Model
