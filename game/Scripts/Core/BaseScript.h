#pragma once
// Plain disposable base of the game's behaviour objects (view stacks, controllers, room units,
// prop behaviours, container conditions). Its owner creates and disposes it; OnDestroy runs at
// most once.
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Core/NuboTrackable.h"

namespace Rindle {

class BaseScript : public NuboTrackable {
 public:
  BaseScript() = default;
  ~BaseScript() override = default;

  virtual void Dispose() { Dispose(true); }
  // Runs OnDestroy only when `disposing`; either way the script counts as disposed.
  void Dispose(bool disposing) {
    if (disposedValue) return;
    if (disposing) OnDestroy();
    disposedValue = true;
  }
  virtual void OnDestroy() = 0;

  static void Destroy(BaseScript* script) {
    if (script) script->Dispose();
  }

  // Debug line of behaviours; written only while the logging facade is on.
  template <class M> static void print(const M& info) { PrintLine(NuboConsole::ToText(info)); }
  static void print() { PrintLine({}); }

  static constexpr const char* PrintPrefix = "<b><color=white>[日志.Print]</color></b> ";
  static void PrintLine(const std::string& text);

 protected:
  bool disposedValue = false;
};

}  // namespace Rindle
