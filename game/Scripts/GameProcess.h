#pragma once
// The counterpart of the game's wiring: brings the whole process back to the state of a fresh
// start, before any registration ran. Test programs call it before and after every test (the
// shared test world does), so that tests pass in one process in any order; the game itself
// never calls it.
//
// In order: network transfers are aborted and queued main-thread work is dropped; every scene and object is destroyed while
// the managers are still alive (their destroy hooks may reach them); the plain-object managers
// are freed, newest first (scene-object managers went with their objects); then every
// process-wide slot goes back to its default: the services' seams, the hub's creation slots,
// function hooks, event buses, caches, the log (on, no sinks), the timer pool, the frame hooks
// of the engine's modules, the type registry, the input, time, tweens and routines, the
// platform settings, the assets folder, the drawing device and the device stand-ins.
//
// What a test needs afterwards it installs again (types, modules, services), which is what
// the test world's options do.
namespace Rindle {

void ResetGameProcess();

}  // namespace Rindle
