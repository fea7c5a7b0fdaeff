#pragma once
// Start-up wiring of the time-driven modules: registers the input phase (the --input player,
// then the sample) and the tween phase into the kernel's frame loop, and an init hook that sizes
// the input screen from the options and starts the --input script when one was given.
// `main` (and end-to-end tests that use Application::Run) call it once before Application::Run;
// calling it again does no harm.
namespace engine {

void InstallTimingModules();

}  // namespace engine
