#pragma once
// Base of the plain-object managers. The first access constructs the manager under the type's
// re-entrant lock, publishes it and only then runs its Init, so code reached from that Init
// (the manager itself or managers it creates) that asks for the same singleton gets the
// instance being initialised. Managers live for the whole run; only a whole-process reset
// (Rindle::ResetGameProcess, used between tests) frees them, newest first, so that the next
// access builds a fresh one.
#include <functional>
#include <mutex>

#include "Scripts/Core/EventObject.h"

namespace Rindle::Core {

// The release steps of every plain-object manager made so far, in creation order.
class SingletonRegistry {
 public:
  static void Add(std::function<void()> release);
  // Frees every manager, the newest first. A manager's destructor that touches another
  // singleton finds it still alive when that one is older; one created during the release is
  // released in the same call.
  static void ReleaseAll();
};

template <class T> class Singleton : public EventObject {
 public:
  static T* Instance() {
    if (m_Instance) return m_Instance;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (m_Instance) return m_Instance;
    T* created = new T();
    m_Instance = created;
    SingletonRegistry::Add([created] {
      if (m_Instance == created) m_Instance = nullptr;
      delete created;
    });
    created->Init();
    return created;
  }

 protected:
  Singleton() : EventObject("EventObject") {}

 private:
  static inline T* m_Instance = nullptr;
  static inline std::recursive_mutex m_Lock;
};

}  // namespace Rindle::Core
