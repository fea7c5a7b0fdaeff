#pragma once
// A named-event handler with an identity: two handlers are equal when they call the same method
// on the same target, so a handler made afresh for that method and object unbinds the one bound
// earlier. A bare callable gets an identity of its own that only its copies share.
// A handler whose target is known to be gone (a freed engine object, a freed tracked object) is
// skipped instead of called, and never equals a handler of a new object at the same address.
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Scripts/Core/BaseEvent.h"
#include "Scripts/Core/NuboTarget.h"

namespace Rindle::Core {

namespace detail {
// The identity of a member function: its class and the bytes of the member pointer.
template <class C, class M> std::string MethodKey(M method) {
  std::string key = typeid(C).name();
  key += '#';
  char bytes[sizeof(M)];
  std::memcpy(bytes, &method, sizeof(M));
  static const char* hex = "0123456789abcdef";
  for (char b : bytes) {
    key += hex[(static_cast<unsigned char>(b) >> 4) & 0xF];
    key += hex[static_cast<unsigned char>(b) & 0xF];
  }
  return key;
}
inline std::string FreshKey() {
  static std::atomic<uint64_t> next{1};
  return "callable#" + std::to_string(next.fetch_add(1));
}
}  // namespace detail

class EventObjectHandler {
 public:
  using Fn = std::function<void(BaseEvent&)>;

  // A method of an object (also one its class inherits).
  template <class O, class C>
    requires std::derived_from<O, C>
  EventObjectHandler(O* target, void (C::*method)(BaseEvent&))
      : m_target(MakeNuboTarget(target)), m_method(detail::MethodKey<C>(method)),
        m_fn([target, method](BaseEvent& e) { (target->*method)(e); }) {}
  template <class O, class C>
    requires std::derived_from<O, C>
  EventObjectHandler(O* target, void (C::*method)(const BaseEvent&))
      : m_target(MakeNuboTarget(target)), m_method(detail::MethodKey<C>(method)),
        m_fn([target, method](BaseEvent& e) { (target->*method)(e); }) {}
  // A callable acting for `target`, identified by `methodName` (for lambdas that stand for a method).
  template <class T>
  EventObjectHandler(T* target, std::string methodName, Fn fn)
      : m_target(MakeNuboTarget(target)), m_method(std::move(methodName)), m_fn(std::move(fn)) {}
  template <class F>
    requires(std::invocable<F&, BaseEvent&> && !std::same_as<std::decay_t<F>, EventObjectHandler>)
  EventObjectHandler(F&& fn)  // NOLINT: handlers are passed as plain lambdas too
      : m_method(detail::FreshKey()), m_fn(std::forward<F>(fn)) {}

  void operator()(BaseEvent& e) const {
    if (m_target.HasTarget() && m_target.IsDead()) return;
    if (m_fn) m_fn(e);
  }
  bool operator==(const EventObjectHandler& o) const { return m_target.SameAs(o.m_target) && m_method == o.m_method; }

  const void* target() const { return m_target.identity(); }
  const std::string& methodName() const { return m_method; }

 private:
  NuboTarget m_target;
  std::string m_method;
  Fn m_fn;
};

// A handler list whose every single operation takes the list's own lock; dispatch copies it and
// calls the handlers outside the lock.
class SynchronizedHandlerList {
 public:
  bool Contains(const EventObjectHandler& h) const {
    std::lock_guard lock(m_mutex);
    for (auto& x : m_list)
      if (x == h) return true;
    return false;
  }
  void Add(EventObjectHandler h) {
    std::lock_guard lock(m_mutex);
    m_list.push_back(std::move(h));
  }
  // Removes the first equal handler.
  bool Remove(const EventObjectHandler& h) {
    std::lock_guard lock(m_mutex);
    for (auto it = m_list.begin(); it != m_list.end(); ++it)
      if (*it == h) {
        m_list.erase(it);
        return true;
      }
    return false;
  }
  std::vector<EventObjectHandler> Copy() const {
    std::lock_guard lock(m_mutex);
    return m_list;
  }
  size_t Count() const {
    std::lock_guard lock(m_mutex);
    return m_list.size();
  }
  void Clear() {
    std::lock_guard lock(m_mutex);
    m_list.clear();
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<EventObjectHandler> m_list;
};

}  // namespace Rindle::Core
