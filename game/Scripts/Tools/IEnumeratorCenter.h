#pragma once
// The one persistent routine host for plain objects: a behaviour on the scene object
// "CoroutineManager", kept across scene loads, made on first use (and again if the world that
// held it was torn down).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Coroutine.h"

namespace ToolsByTovik {

// The host behaviour; it has nothing of its own.
class InnerCoroutine : public engine::Behaviour {};

class IEnumeratorCenter {
 public:
  IEnumeratorCenter() = delete;

  // Runs `routine` on the host; its first step runs inside the call.
  static engine::Coroutine StartCoroutineTask(engine::Coroutine routine);
  // Ignored for an empty routine or when no live host exists.
  static void StopCoroutineTask(const engine::Coroutine& routine);
  static void StopAllCoroutineTask();

  static InnerCoroutine* Host();

 private:
  static inline engine::Ref<InnerCoroutine> s_host;
};

}  // namespace ToolsByTovik
