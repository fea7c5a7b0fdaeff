#pragma once
// Base of the managers that are scene behaviours. The first access (and the first after the
// object has been freed) adopts a behaviour of the type already in the loaded scenes, or makes
// a scene object named after the type's full name carrying one; the behaviour is published and
// then its Init runs. The base Init keeps the object across scene loads.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Rindle::Core {

// "Rindle.Manager.SoundManager" for Rindle::Manager::SoundManager.
template <class T> std::string FullTypeName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string n = status == 0 && demangled ? demangled.get() : typeid(T).name();
  std::string out;
  for (size_t i = 0; i < n.size(); ++i) {
    if (n[i] == ':' && i + 1 < n.size() && n[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += n[i];
    }
  }
  return out;
}

template <class T> class MonoSingleton : public engine::Behaviour {
 public:
  static T* Instance() {
    if (T* live = instance.get()) return live;
    T* found = engine::Object::FindObjectOfType<T>();
    if (!found) {
      engine::GameObject* go = engine::GameObject::Create(FullTypeName<T>());
      found = go->template AddComponent<T>();
    }
    instance = found;
    found->Init();
    return found;
  }

  // The instance made so far, or null; never makes one (for teardown paths).
  static T* Existing() { return instance.get(); }

  virtual void Init() { engine::Object::DontDestroyOnLoad(gameObject()); }
  virtual void Dispose() {}

 protected:
  MonoSingleton() = default;

 private:
  static inline engine::Ref<T> instance;
};

}  // namespace Rindle::Core
