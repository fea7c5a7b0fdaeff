#pragma once
// Work posted from any thread (SDK callbacks, HTTP completions) to run on the main thread.
// The frame loop drains the queue once per frame, after the every-frame hooks; work posted
// while draining runs in the next drain.
#include <functional>

namespace engine {

class MainThreadQueue {
 public:
  static void Post(std::function<void()> work);
  // Runs everything posted before the call, in posting order. Main thread only.
  static void Drain();
  static bool IsMainThread();
  // The thread that calls this becomes the main thread (the application runner does it once).
  static void BindMainThread();
  static void Clear();
};

}  // namespace engine
