#pragma once
// Wiring of the platform services into the engine and the run:
// - the behaviour types of the ads and plugin bridges, by name, for scene and template files;
// - at start-up: the device stand-ins' records go to the run's --trace, analytics events also
//   to analytics.jsonl in the data folder, links to the device's URL opener; the stand-ins
//   are released before the run ends;
// - every frame: the desktop ads SDK's frame-clock poll;
// - once, after the first scene has loaded and before its first-frame hooks: the user-centre
//   start-up hook (Vessa::UC::NuboUser::DoInit).
namespace engine {
class Registry;
}

namespace NuboFWK {

class PlatformServices {
 public:
  static void RegisterTypes(engine::Registry& registry);
  // Registers the start-up, frame and shut-down hooks with the application (call once, from
  // main, before Application::Run).
  static void Install();
  // The start-up part of Install, for a run that did not install it: idempotent, and only
  // while the application runs (tests keep their own sinks). The ads manager calls it.
  static void EnsureEngineHooks();
  // The frame part of Install (the ads SDK poll and the one-time start-up hook); idempotent.
  static void InstallFrameHooks();
  // Tests: forget that the hooks were installed.
  static void ResetForTests();
};

}  // namespace NuboFWK
