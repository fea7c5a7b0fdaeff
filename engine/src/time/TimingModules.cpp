/*
 * Wires the input and tween phases, the level-load timestamp, the screen size and the start of an
 * input script into the engine. Both phases register on each call, while a static flag keeps the
 * scene and init hooks single.
 */
#include "engine/time/TimingModules.h"

#include "engine/core/Application.h"
#include "engine/core/InputScript.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/Shortcuts.h"

namespace engine {

void InstallTimingModules() {
  InputSystem::RegisterPhase();
  RegisterTweenPhase();
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  SceneManager::AddSceneLoaded([](Scene, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) Time::MarkLevelLoaded();
  });
  Application::AddInitHook([](const AppOptions& options) {
    InputSystem::SetScreenSize(options.width, options.height);
    if (const InputScript* script = Application::inputScript()) InputScriptPlayer::Start(*script);
    return true;
  });
}

}  // namespace engine
