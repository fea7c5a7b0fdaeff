/*
 * Carries alert answers from the plugin's thread to the main thread through a shared, locked queue
 * that a scene behaviour empties each frame.
 */
#include "NuboFramework/AlertCloseListener.h"

#include "engine/core/GameObject.h"

namespace NuboFWK::Utils {

void AlertCloseListener::Slot::Put(std::function<void(int)> cb, int idx) {
  std::lock_guard lock(mutex);
  pending.emplace_back(std::move(cb), idx);
}

void AlertCloseListener::Slot::Run() {
  // The queue is swapped out under the lock and run after its release, so a handler may queue
  // another close without a deadlock.
  std::deque<std::pair<std::function<void(int)>, int>> due;
  {
    std::lock_guard lock(mutex);
    due.swap(pending);
  }
  for (auto& [cb, idx] : due)
    if (cb) cb(idx);
}

void AlertCloseListener::MonoObject::InvokeCallback(std::function<void(int)> action, int index) {
  if (slot) slot->Put(std::move(action), index);
}

void AlertCloseListener::MonoObject::Update() {
  if (slot) slot->Run();
}

AlertCloseListener::AlertCloseListener() { monoObject(); }

AlertCloseListener::MonoObject* AlertCloseListener::monoObject() {
  if (MonoObject* live = m_monoObject.get()) return live;
  engine::GameObject* go = engine::GameObject::Create("AlertCloseListener");
  engine::Object::DontDestroyOnLoad(go);
  MonoObject* mono = go->AddComponent<MonoObject>();
  // The queue belongs to the proxy as well, so closes still waiting when the scene object is
  // destroyed are run by its replacement.
  mono->slot = m_slot;
  m_monoObject = mono;
  return mono;
}

void AlertCloseListener::SetOnClosedCallback(std::function<void(int)> callback) {
  std::lock_guard lock(m_mutex);
  OnClosedCallback = std::move(callback);
}

void AlertCloseListener::OnClosed(int index) {
  // An empty handler is queued too, and Run skips it.
  std::function<void(int)> cb;
  {
    std::lock_guard lock(m_mutex);
    cb = OnClosedCallback;
  }
  m_slot->Put(std::move(cb), index);
}

}  // namespace NuboFWK::Utils
