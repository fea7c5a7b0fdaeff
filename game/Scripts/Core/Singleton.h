#pragma once
// Base of the plain-object managers. The first access constructs the manager under the type's
// re-entrant lock, publishes it and only then runs its Init, so code reached from that Init
// (the manager itself or managers it creates) that asks for the same singleton gets the
// instance being initialised. Managers live for the whole run and are never freed.
#include <mutex>

#include "Scripts/Core/EventObject.h"

namespace Rindle::Core {

template <class T> class Singleton : public EventObject {
 public:
  static T* Instance() {
    if (m_Instance) return m_Instance;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    T* created = new T();
    m_Instance = created;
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
