#pragma once
// A listener of a NuboEvent: a callable with its target object and method name. Listeners are
// matched by target and method name only, so a listener made afresh for the same method of the
// same object removes the entry of an earlier one.
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "Scripts/Core/EventObjectHandler.h"
#include "Scripts/Core/NuboTarget.h"

namespace Rindle {

template <class... Args> class NuboAction {
  static_assert(sizeof...(Args) <= 2, "listeners take no, one or two arguments");

 public:
  using Fn = std::function<void(Args...)>;

  // A method of an object (also one its class inherits); the object is the target.
  template <class O, class C, class R, class... P>
    requires(std::derived_from<O, C> && std::invocable<R (C::*)(P...), O*, Args...>)
  NuboAction(O* object, R (C::*method)(P...))
      : m_fn([object, method](Args... a) { (object->*method)(std::forward<Args>(a)...); }),
        m_target(MakeNuboTarget(object)),
        m_methodName(Core::detail::MethodKey<C>(method)) {}

  // A callable acting for `target` under an explicit method name.
  template <class T, class F>
    requires std::invocable<F&, Args...>
  NuboAction(T&& target, std::string methodName, F&& fn)
      : m_fn(std::forward<F>(fn)), m_target(MakeNuboTarget(std::forward<T>(target))), m_methodName(std::move(methodName)) {}

  // A bare callable: it is its own target (always live) with a name of its own, so only its
  // copies remove it.
  template <class F>
    requires(std::invocable<F&, Args...> && !std::same_as<std::decay_t<F>, NuboAction>)
  NuboAction(F&& fn)  // NOLINT: listeners are passed as plain lambdas too
      : m_fn(std::forward<F>(fn)), m_methodName(Core::detail::FreshKey()) {
    m_target = NuboTarget::Plain(this, "closure");
  }

  NuboAction(const NuboAction& o) = default;
  NuboAction& operator=(const NuboAction&) = default;

  // A listener without a target, as a static method is: dropped at the first raise.
  template <class F> static NuboAction Static(std::string methodName, F&& fn) {
    return NuboAction(NuboTarget(), std::move(methodName), std::forward<F>(fn));
  }

  const Fn& action() const { return m_fn; }
  const NuboTarget& target() const { return m_target; }
  const std::string& methodName() const { return m_methodName; }

 private:
  Fn m_fn;
  NuboTarget m_target;
  std::string m_methodName;
};

}  // namespace Rindle
