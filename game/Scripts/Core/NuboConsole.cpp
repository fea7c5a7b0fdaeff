/*
 * Joins prefix and text into one engine log entry, or drops both when logging is off.
 */
#include "Scripts/Core/NuboConsole.h"

void NuboConsole::Write(engine::LogLevel level, const std::string& prefix, const std::string& text) {
  if (!loggerEnable()) return;
  engine::Log::Write(level, prefix + text);
}
