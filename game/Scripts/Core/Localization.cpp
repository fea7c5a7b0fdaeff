/*
 * Picks texts by language in two ways: an item searches its own table of translations, while the
 * config loads one JSON file for the system language and maps the fixed keys to its strings. A key
 * without a string falls back to its own name, so the config still answers when the file is absent
 * or malformed.
 */
#include "Scripts/Core/Localization.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"

namespace {
constexpr LocalizationKey kKeys[] = {LocalizationKey::Restaurant, LocalizationKey::Classroom, LocalizationKey::MusicRoom,
                                     LocalizationKey::ArtRoom,    LocalizationKey::Office,    LocalizationKey::MiniGame,
                                     LocalizationKey::Playground, LocalizationKey::Laboratory};
}

const char* ToString(LocalizationKey key) {
  switch (key) {
    case LocalizationKey::Restaurant: return "Restaurant";
    case LocalizationKey::Classroom: return "Classroom";
    case LocalizationKey::MusicRoom: return "MusicRoom";
    case LocalizationKey::ArtRoom: return "ArtRoom";
    case LocalizationKey::Office: return "Office";
    case LocalizationKey::MiniGame: return "MiniGame";
    case LocalizationKey::Playground: return "Playground";
    case LocalizationKey::Laboratory: return "Laboratory";
  }
  return "";
}

bool LocalizationItem::Iszh() {
  // Worked out once and then kept, so a later change of myLanguage has no effect here until iszh
  // is reset.
  if (!iszh) {
    iszh = myLanguage && (*myLanguage == engine::SystemLanguage::Chinese ||
                          *myLanguage == engine::SystemLanguage::ChineseSimplified ||
                          *myLanguage == engine::SystemLanguage::ChineseTraditional);
  }
  return *iszh;
}

std::string LocalizationItem::Get() const {
  if (myLanguage) {
    if (auto it = values.find(*myLanguage); it != values.end()) return it->second;
  }
  // Any Chinese variant can stand in for another: with myLanguage ChineseTraditional and a text
  // only for ChineseSimplified, that text is returned.
  if (Iszh()) {
    for (auto lang : {engine::SystemLanguage::Chinese, engine::SystemLanguage::ChineseSimplified,
                      engine::SystemLanguage::ChineseTraditional})
      if (auto it = values.find(lang); it != values.end()) return it->second;
  }
  return defaultValue;
}

LocalizationConfig* LocalizationConfig::Instance() {
  if (!instance) instance = new LocalizationConfig();
  return instance;
}

LocalizationConfig::LocalizationConfig() {
  supportedLangs = {"Chinese", "ChineseTraditional", "Japanese", "Korean",     "German",     "French",
                    "Spanish", "Portuguese",         "Indonesian", "Turkish", "Vietnamese", "Arabic"};
  std::string lang = engine::ToString(engine::Platform::systemLanguage());
  // An unlisted name containing "Chinese", such as "ChineseSimplified", shares the "Chinese" file;
  // other unlisted names use "en".
  if (std::find(supportedLangs.begin(), supportedLangs.end(), lang) == supportedLangs.end())
    lang = lang.find("Chinese") != std::string::npos ? "Chinese" : "en";
  auto text = engine::Resources::Load<engine::TextAsset>("general/config/binary/langs/" + lang + "-lang");
  if (!text) return;
  // The false argument turns parse exceptions off, so bad JSON comes back as a discarded value and
  // datas stays empty.
  auto json = nlohmann::ordered_json::parse(text->text(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) return;
  for (LocalizationKey key : kKeys) {
    auto it = json.find(ToString(key));
    if (it != json.end() && it->is_string()) datas[key] = it->get<std::string>();
  }
}

std::string LocalizationConfig::Get(LocalizationKey key) const {
  auto it = datas.find(key);
  return it == datas.end() ? ToString(key) : it->second;
}

std::string LocalizationConfig::Get(const std::string& text) const {
  // Text equal to a key name, such as "Office", is looked up as that key; other text comes back
  // unchanged.
  for (LocalizationKey key : kKeys)
    if (text == ToString(key)) return Get(key);
  return text;
}
