/*
 * Writes a behaviour's debug line behind a fixed prefix, unless logging is switched off.
 */
#include "Scripts/Core/BaseScript.h"

#include "engine/log/Log.h"

namespace Rindle {

void BaseScript::PrintLine(const std::string& text) {
  if (!NuboConsole::loggerEnable()) return;
  engine::Log::Info(PrintPrefix + text);
}

}  // namespace Rindle
