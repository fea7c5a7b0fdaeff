/*
 * Runs coroutines for code that is not a behaviour itself by passing them to one host component.
 * Starting goes through Host, which builds the host when the reference is empty, while stopping
 * looks at the reference alone, so a stop never creates a host.
 */
#include "Scripts/Tools/IEnumeratorCenter.h"

#include "engine/core/GameObject.h"

namespace ToolsByTovik {

InnerCoroutine* IEnumeratorCenter::Host() {
  if (InnerCoroutine* live = s_host.get()) return live;
  engine::GameObject* go = engine::GameObject::Create("CoroutineManager");
  auto* host = go->AddComponent<InnerCoroutine>();
  engine::Object::DontDestroyOnLoad(go);
  s_host = host;
  return host;
}

engine::Coroutine IEnumeratorCenter::StartCoroutineTask(engine::Coroutine routine) {
  return Host()->StartCoroutine(std::move(routine));
}

void IEnumeratorCenter::StopCoroutineTask(const engine::Coroutine& routine) {
  if (!routine) return;
  if (InnerCoroutine* host = s_host.get()) host->StopCoroutine(routine);
}

void IEnumeratorCenter::StopAllCoroutineTask() {
  if (InnerCoroutine* host = s_host.get()) host->StopAllCoroutines();
}

}  // namespace ToolsByTovik
