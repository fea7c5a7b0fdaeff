#pragma once
// The process-wide named-event bus, with the rules of EventObject except that a raise leaves
// `sender` as the raiser built it and that unbinding the last handler drops the name's entry.
#include <string_view>

#include "Scripts/Core/BaseEvent.h"
#include "Scripts/Core/EventObjectHandler.h"

namespace Rindle::Core {

class GlobalEventSystem {
 public:
  GlobalEventSystem() = delete;
  static bool Bind(std::string_view eventName, EventObjectHandler handler);
  static bool UnBind(std::string_view eventName, const EventObjectHandler& handler);
  static bool Invoke(BaseEvent& evt);
  static bool Invoke(BaseEvent&& evt) { return Invoke(evt); }
  static bool HasEvent(std::string_view eventName);
  static bool HasEvent(const BaseEvent& evt) { return HasEvent(evt.eventName); }
  // Drops every name and handler (the whole-process reset between tests).
  static void Clear();
};

}  // namespace Rindle::Core
