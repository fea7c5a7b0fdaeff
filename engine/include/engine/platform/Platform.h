#pragma once
// What the game asks of the device: platform kind, system language, application id and product
// name, a per-install device id, the persistent data folder, the URL opener and quit.
// Values are set at start-up from the command line (--platform, --lang) and read from any
// thread afterwards. The desktop has no URL opener or quit of its own: those are hooks that the
// SDK stand-in and the application runner install.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Named as the engine the game was first written for names them.
enum class RuntimePlatform { Android, IPhonePlayer };

enum class SystemLanguage {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English, Estonian,
  Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean,
  Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian,
  Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown
};

// "ChineseSimplified", "English", ... (the enumerator's name).
const char* ToString(SystemLanguage language);
const char* ToString(RuntimePlatform platform);  // "Android", "IPhonePlayer"

class Platform {
 public:
  static RuntimePlatform platform();  // Android unless set
  static void SetPlatform(RuntimePlatform platform);
  // "android" or "ios" (any case); nullopt for anything else.
  static std::optional<RuntimePlatform> ParsePlatform(std::string_view text);

  // The language of the locale (LC_ALL, else LC_MESSAGES, else LANG) unless set.
  static SystemLanguage systemLanguage();
  static void SetSystemLanguage(SystemLanguage language);
  // Back to reading the locale (tests).
  static void ClearSystemLanguage();
  // A POSIX locale or language tag: "zh_CN.UTF-8" -> ChineseSimplified, "zh_TW"/"zh-Hant" ->
  // ChineseTraditional, "en_GB" -> English, "C"/"POSIX" -> English; unknown -> Unknown.
  static SystemLanguage LanguageFromLocale(std::string_view locale);
  // The --lang option: a locale or tag as above, or an enumerator name ("ChineseTraditional").
  static std::optional<SystemLanguage> ParseLanguage(std::string_view text);

  static std::string identifier();   // application id, "com.rindle.schooltown" unless set
  static void SetIdentifier(std::string id);
  static std::string productName();  // "School Town" unless set
  static void SetProductName(std::string name);

  // 32 lower-case hex digits, made once per install and kept in the data folder ("device-id").
  static std::string deviceUniqueIdentifier();
  // The data folder as text without a trailing separator (see Files).
  static std::string persistentDataPath();

  // Hands the URL to the installed opener; without one the URL is only logged.
  static void OpenURL(std::string_view url);
  static void SetOpenURLHandler(std::function<void(const std::string&)> handler);
  // Asks the installed quit hook to end the run; without one it is only logged.
  static void Quit();
  static void SetQuitHandler(std::function<void()> handler);
};

}  // namespace engine
