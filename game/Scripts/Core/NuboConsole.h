#pragma once
// The game's logging facade: prefixed, coloured lines into the engine log behind one switch.
// The start-up step turns the switch off, so shipped builds write nothing through here.
#include <charconv>
#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/log/Log.h"

class NuboConsole {
 public:
  static inline std::string LogPrefix = "<b><color=white>[日志.Info]</color></b> ";
  static inline std::string WarningPrefix = "<b><color=yellow>[日志.Warning]</color></b> ";
  static inline std::string ErrorPrefix = "<b><color=red>[日志.Error]</color></b> ";
  static inline std::string SafePrefix = "<b><color=green>[日志.Safe]</color></b> ";
  static inline std::string InfoPrefix = "<b><color=#66CCFF>[日志.Info]</color></b> ";
  static inline std::string HighInfoPrefix = "<b><color=#7800ff>[日志.Info]</color></b> ";

  // Reads true only while both this facade and the engine logger are on.
  static bool loggerEnable() { return _loggerEnable && engine::Log::IsEnabled(); }
  static void SetloggerEnable(bool value) { _loggerEnable = value; }

  template <class M> static void Log(const M& message) { Write(engine::LogLevel::Info, LogPrefix, ToText(message)); }
  template <class M> static void LogWarning(const M& message) {
    Write(engine::LogLevel::Warning, WarningPrefix, ToText(message));
  }
  template <class M> static void LogError(const M& message) {
    Write(engine::LogLevel::Error, ErrorPrefix, ToText(message));
  }
  template <class M> static void LogSafe(const M& message) { Write(engine::LogLevel::Info, SafePrefix, ToText(message)); }
  template <class M> static void HighInfo(const M& message) {
    Write(engine::LogLevel::Info, HighInfoPrefix, ToText(message));
  }
  template <class M> static void Info(const M& message) { Write(engine::LogLevel::Info, InfoPrefix, ToText(message)); }

  // The text form of a message as the log shows it: null is empty, numbers are written in their
  // shortest round-trip form, anything else through its stream output.
  template <class M> static std::string ToText(const M& message) {
    using T = std::decay_t<M>;
    if constexpr (std::is_same_v<T, std::nullptr_t>) {
      return {};
    } else if constexpr (std::is_same_v<T, bool>) {
      return message ? "True" : "False";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      if constexpr (std::is_pointer_v<std::remove_cvref_t<M>>) {
        if (message == nullptr) return {};
      }
      return std::string(std::string_view(message));
    } else if constexpr (std::is_floating_point_v<T> || std::is_integral_v<T>) {
      char buf[64];
      auto res = std::to_chars(buf, buf + sizeof buf, message);
      return std::string(buf, res.ptr);
    } else if constexpr (std::is_pointer_v<T> && requires { message->ToString(); }) {
      return message ? std::string(message->ToString()) : std::string();
    } else if constexpr (requires { message.ToString(); }) {
      return std::string(message.ToString());
    } else if constexpr (requires(std::ostream& os) { os << message; }) {
      std::ostringstream os;
      os << message;
      return os.str();
    } else {
      return "object";
    }
  }

 private:
  static void Write(engine::LogLevel level, const std::string& prefix, const std::string& text);
  static inline bool _loggerEnable = true;
};
