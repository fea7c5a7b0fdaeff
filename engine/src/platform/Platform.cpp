/*
 * Keeps process-wide platform settings behind one mutex and turns locale strings into languages.
 * Getters and setters copy or move values through a single PlatformState while holding the lock. A
 * language set by the program wins over the environment; without one, the locale variables go
 * through LanguageFromLocale. The device id is loaded or created on first request, then cached for
 * the current data folder. URL and quit requests go to installed handlers, or are only logged when
 * there is none.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <random>
#include <vector>

#include "engine/io/Files.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

struct LanguageInfo {
  // An empty code marks a row that can be found by name but is skipped by the locale lookup.
  SystemLanguage language;
  const char* name;
  const char* code;  // ISO 639-1
};

// Scanned from the top, so the first matching row wins. The Chinese rows carry no code because
// LanguageFromLocale chooses between Simplified and Traditional itself.
constexpr LanguageInfo kLanguages[] = {
    {SystemLanguage::Afrikaans, "Afrikaans", "af"},
    {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Basque, "Basque", "eu"},
    {SystemLanguage::Belarusian, "Belarusian", "be"},
    {SystemLanguage::Bulgarian, "Bulgarian", "bg"},
    {SystemLanguage::Catalan, "Catalan", "ca"},
    {SystemLanguage::Chinese, "Chinese", ""},
    {SystemLanguage::Czech, "Czech", "cs"},
    {SystemLanguage::Danish, "Danish", "da"},
    {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::English, "English", "en"},
    {SystemLanguage::Estonian, "Estonian", "et"},
    {SystemLanguage::Faroese, "Faroese", "fo"},
    {SystemLanguage::Finnish, "Finnish", "fi"},
    {SystemLanguage::French, "French", "fr"},
    {SystemLanguage::German, "German", "de"},
    {SystemLanguage::Greek, "Greek", "el"},
    {SystemLanguage::Hebrew, "Hebrew", "he"},
    {SystemLanguage::Hungarian, "Hungarian", "hu"},
    {SystemLanguage::Icelandic, "Icelandic", "is"},
    {SystemLanguage::Indonesian, "Indonesian", "id"},
    {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::Japanese, "Japanese", "ja"},
    {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::Latvian, "Latvian", "lv"},
    {SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    {SystemLanguage::Norwegian, "Norwegian", "no"},
    {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"},
    {SystemLanguage::Romanian, "Romanian", "ro"},
    {SystemLanguage::Russian, "Russian", "ru"},
    {SystemLanguage::SerboCroatian, "SerboCroatian", "sh"},
    {SystemLanguage::Slovak, "Slovak", "sk"},
    {SystemLanguage::Slovenian, "Slovenian", "sl"},
    {SystemLanguage::Spanish, "Spanish", "es"},
    {SystemLanguage::Swedish, "Swedish", "sv"},
    {SystemLanguage::Thai, "Thai", "th"},
    {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    {SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", ""},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", ""},
    {SystemLanguage::Unknown, "Unknown", ""},
};

struct PlatformState {
  std::mutex mutex;
  RuntimePlatform platform = RuntimePlatform::Android;
  // Empty means the environment decides; a value here overrides it until ClearSystemLanguage.
  std::optional<SystemLanguage> language;
  std::string identifier = "com.rindle.schooltown";
  std::string productName = "School Town";
  std::string deviceId;
  std::string deviceIdFolder;  // the data folder the cached id belongs to
  std::function<void(const std::string&)> openUrl;
  std::function<void()> quit;
};

PlatformState& State() {
  // Built on the first call, so it is ready even when another file's static initializer asks for
  // it, and concurrent first calls construct it once.
  static PlatformState s;
  return s;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which non-ASCII bytes can be where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Accepts exactly 32 lowercase hex digits, the form NewDeviceId writes. Uppercase digits or a
// trailing newline (33 characters) make the text invalid.
bool IsDeviceId(std::string_view text) {
  return text.size() == 32 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string NewDeviceId() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device device;
  std::string id;
  // Eight words of four digits give the 32 characters IsDeviceId demands. Digits come lowest
  // first, so a word ending in 0x12AB adds "ba21".
  for (int i = 0; i < 8; ++i) {
    uint32_t word = device();
    for (int j = 0; j < 4; ++j, word >>= 4) id += kHex[word & 0xF];
  }
  return id;
}

constexpr const char* kDeviceIdFile = "device-id";

}  // namespace

const char* ToString(SystemLanguage language) {
  for (const auto& info : kLanguages) {
    if (info.language == language) return info.name;
  }
  return "Unknown";
}

const char* ToString(RuntimePlatform platform) {
  return platform == RuntimePlatform::IPhonePlayer ? "IPhonePlayer" : "Android";
}

RuntimePlatform Platform::platform() {
  std::lock_guard lock(State().mutex);
  return State().platform;
}

void Platform::SetPlatform(RuntimePlatform platform) {
  std::lock_guard lock(State().mutex);
  State().platform = platform;
}

std::optional<RuntimePlatform> Platform::ParsePlatform(std::string_view text) {
  std::string t = Lower(text);
  if (t == "android") return RuntimePlatform::Android;
  if (t == "ios") return RuntimePlatform::IPhonePlayer;
  return std::nullopt;
}

SystemLanguage Platform::LanguageFromLocale(std::string_view locale) {
  std::string text = Lower(locale);
  // language[_territory][.codeset][@modifier], or a tag such as zh-Hant-TW.
  text = text.substr(0, text.find_first_of(".@"));
  // The codeset is already cut off, so "C.UTF-8" arrives here as "c" and gives English, as does an
  // empty locale.
  if (text.empty() || text == "c" || text == "posix") return SystemLanguage::English;
  std::vector<std::string> parts;
  size_t start = 0;
  // Using <= lets a trailing separator yield an empty last part ("en_" gives "en" and "") and
  // still ends, since start then becomes size + 1. At least one part results, which makes parts[0]
  // valid.
  while (start <= text.size()) {
    size_t end = text.find_first_of("_-", start);
    if (end == std::string::npos) end = text.size();
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  const std::string& lang = parts[0];
  if (lang == "zh") {
    // "zh-Hant-TW" stops at "hant" and "zh_HK" at "hk"; plain "zh" and "zh_CN" fall through to
    // Simplified.
    for (size_t i = 1; i < parts.size(); ++i) {
      const std::string& p = parts[i];
      if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::ChineseSimplified;
  }
  // These codes are aliases absent from kLanguages, which lists just one code per language, so
  // they must be mapped before the table search.
  if (lang == "nb" || lang == "nn") return SystemLanguage::Norwegian;
  if (lang == "iw") return SystemLanguage::Hebrew;
  if (lang == "in") return SystemLanguage::Indonesian;
  if (lang == "sr" || lang == "hr" || lang == "bs") return SystemLanguage::SerboCroatian;
  for (const auto& info : kLanguages) {
    // Without the check for an empty code, a locale such as "_US", whose language part is empty,
    // would match the Chinese row.
    if (*info.code && lang == info.code) return info.language;
  }
  return SystemLanguage::Unknown;
}

// Tries table names first, then locale syntax: "german" matches by name, while "de_AT" reaches
// German through its code. The text "Unknown" matches its own row and so returns a value, not
// nullopt.
std::optional<SystemLanguage> Platform::ParseLanguage(std::string_view text) {
  for (const auto& info : kLanguages) {
    if (Lower(text) == Lower(info.name)) return info.language;
  }
  SystemLanguage fromLocale = LanguageFromLocale(text);
  // Empty text needs its own test because LanguageFromLocale answers English for it.
  if (fromLocale == SystemLanguage::Unknown || text.empty()) return std::nullopt;
  return fromLocale;
}

SystemLanguage Platform::systemLanguage() {
  {
    std::lock_guard lock(State().mutex);
    if (State().language) return *State().language;
  }
  // The first variable that is set and not empty decides, even if its locale maps to Unknown;
  // later ones are then not consulted.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(var); value && *value) return LanguageFromLocale(value);
  }
  return SystemLanguage::English;
}

void Platform::SetSystemLanguage(SystemLanguage language) {
  std::lock_guard lock(State().mutex);
  State().language = language;
}

void Platform::ClearSystemLanguage() {
  std::lock_guard lock(State().mutex);
  State().language.reset();
}

std::string Platform::identifier() {
  std::lock_guard lock(State().mutex);
  return State().identifier;
}

void Platform::SetIdentifier(std::string id) {
  std::lock_guard lock(State().mutex);
  State().identifier = std::move(id);
}

std::string Platform::productName() {
  std::lock_guard lock(State().mutex);
  return State().productName;
}

void Platform::SetProductName(std::string name) {
  std::lock_guard lock(State().mutex);
  State().productName = std::move(name);
}

std::string Platform::deviceUniqueIdentifier() {
  const std::string folder = persistentDataPath();
  // Held across the file access too, so two threads asking at once cannot each create an id. The
  // mutex is not recursive, so nothing called below may use a Platform method that locks.
  std::lock_guard lock(State().mutex);
  // A changed data folder misses the cache, and the id is then read or created afresh.
  if (!State().deviceId.empty() && State().deviceIdFolder == folder) return State().deviceId;
  std::string id;
  if (auto stored = Files::ReadText(kDeviceIdFile); stored && IsDeviceId(*stored)) {
    id = *stored;
  } else {
    id = NewDeviceId();
    // A failed write is only logged; the new id is still cached and returned, so it stays stable
    // while the process runs with this folder.
    if (!Files::WriteText(kDeviceIdFile, id)) Log::Error("Platform: the device id could not be stored");
  }
  State().deviceId = id;
  State().deviceIdFolder = folder;
  return id;
}

std::string Platform::persistentDataPath() { return Files::dataFolder().string(); }

void Platform::OpenURL(std::string_view url) {
  std::function<void(const std::string&)> handler;
  {
    std::lock_guard lock(State().mutex);
    // Copied so the call happens after unlocking; a handler may then use Platform or replace
    // itself without deadlocking.
    handler = State().openUrl;
  }
  if (handler) {
    handler(std::string(url));
  } else {
    Log::Info("OpenURL (no opener installed): " + std::string(url));
  }
}

void Platform::SetOpenURLHandler(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(State().mutex);
  State().openUrl = std::move(handler);
}

void Platform::Quit() {
  std::function<void()> handler;
  {
    std::lock_guard lock(State().mutex);
    handler = State().quit;
  }
  if (handler) {
    handler();
  } else {
    Log::Info("Quit requested (no quit hook installed)");
  }
}

// Passing an empty function removes the hook, and Quit goes back to logging.
void Platform::SetQuitHandler(std::function<void()> handler) {
  std::lock_guard lock(State().mutex);
  State().quit = std::move(handler);
}

}  // namespace engine
