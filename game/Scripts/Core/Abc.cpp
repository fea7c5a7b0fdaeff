/*
 * Small singletons and a behaviour: one binds two log handlers to a single event and raises it on
 * request, one loads a food prefab in the background, and the behaviour keeps its object alive
 * across scene loads.
 */
#include "Scripts/Core/Abc.h"

#include <string>

#include "Scripts/Core/Loader/DownLoadManager.h"
#include "Scripts/Core/NuboConsole.h"
#include "engine/time/Time.h"

namespace Rindle::Core {

Abc::Abc() {
  Bind("abcevent", EventObjectHandler(this, &Abc::Handler1));
  Bind("abcevent", EventObjectHandler(this, &Abc::Handler2));
}

void Abc::Handler1(BaseEvent&) {
  NuboConsole::Log(engine::Time::realtimeSinceStartup());
  NuboConsole::Log("aaa");
}

void Abc::Handler2(BaseEvent&) { NuboConsole::Log("aaaasdasdas"); }

void Abc::aaa() { Invoke(BaseEvent("abcevent")); }

void SynthesisHelper::Init() {
  // prefab stays null until the load calls back. The callback holds a bare this, so the helper
  // must outlive the load.
  Manager::DownLoadManager::Instance()->LoadAsync<engine::GameObject>(
      "Prefabs/Common/CommonFood", [this](std::shared_ptr<engine::GameObject> p) { prefab = std::move(p); }, ".prefab");
}

engine::GameObject* SynthesisHelper::SynthetizeFood(engine::GameObject*, engine::GameObject*) { return nullptr; }

}  // namespace Rindle::Core

void aaaaccc::Start() { engine::Object::DontDestroyOnLoad(gameObject()); }
