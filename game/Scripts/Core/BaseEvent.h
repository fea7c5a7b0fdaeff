#pragma once
// The record every named-event handler receives. All handlers of one raise see the same record,
// so a handler that changes `parameters` changes what later handlers read.
#include <any>
#include <string>
#include <string_view>
#include <utility>

namespace Rindle::Core {

class BaseEvent {
 public:
  // The event object that raised the event (set by EventObject::Invoke; the global bus leaves it
  // as the raiser built it).
  std::any sender;
  std::string eventName;
  // One optional argument, often a bool or a number.
  std::any parameters;

  BaseEvent() = default;
  explicit BaseEvent(std::string_view name, std::any param = {}) : eventName(name), parameters(std::move(param)) {}

  const std::string& EventName() const { return eventName; }
  const std::any& Parameters() const { return parameters; }

  // The parameter as T, or null when it is empty or of another type.
  template <class T> const T* ParameterAs() const { return std::any_cast<T>(&parameters); }
};

}  // namespace Rindle::Core
