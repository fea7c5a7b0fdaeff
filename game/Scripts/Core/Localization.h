#pragma once
// Per-language texts that nothing reads yet.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

enum class LocalizationKey { Restaurant = 0, Classroom = 1, MusicRoom = 2, ArtRoom = 3, Office = 4, MiniGame = 5, Playground = 6, Laboratory = 7 };

const char* ToString(LocalizationKey key);

class LocalizationItem {
 public:
  std::string defaultValue;
  std::map<engine::SystemLanguage, std::string> values;
  // Never set by the game: with no preferred language, Get falls back to Chinese or the default.
  static inline std::optional<engine::SystemLanguage> myLanguage;
  static inline std::optional<bool> iszh;

  static bool Iszh();
  std::string Get() const;
};

class LocalizationConfig {
 public:
  static LocalizationConfig* Instance();
  static inline LocalizationConfig* instance = nullptr;

  std::vector<std::string> supportedLangs;
  std::map<LocalizationKey, std::string> datas;

  std::string Get(LocalizationKey key) const;
  std::string Get(const std::string& text) const;

 private:
  LocalizationConfig();
};
