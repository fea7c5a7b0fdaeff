/*
 * Keeps a table from event name to handler list and calls the handlers one after another inside
 * Invoke. Bind creates a list on first use. Dispose drops the table, after which binding,
 * unbinding, raising and asking for an event return false.
 */
#include "Scripts/Core/EventObject.h"

#include <utility>

namespace Rindle::Core {

EventObject::EventObject(std::string name_) : events(std::make_unique<Table>()), name(std::move(name_)) {}

bool EventObject::Bind(std::string_view eventName, EventObjectHandler handler) {
  if (!events) return false;
  auto it = events->find(eventName);
  if (it == events->end()) it = events->emplace(std::string(eventName), std::make_shared<SynchronizedHandlerList>()).first;
  // A handler already in the list is refused, so binding it twice does not make it run twice per
  // raise.
  if (it->second->Contains(handler)) return false;
  it->second->Add(std::move(handler));
  return true;
}

bool EventObject::UnBind(std::string_view eventName, const EventObjectHandler& handler) {
  if (!events) return false;
  auto it = events->find(eventName);
  if (it == events->end()) return false;
  // The list stays in the table after its last handler leaves, so HasEvent and Invoke still return
  // true for that name.
  return it->second->Remove(handler);
}

bool EventObject::Invoke(BaseEvent& evt) {
  if (!events) return false;
  auto it = events->find(evt.eventName);
  if (it == events->end()) return false;
  // Keep the list alive and walk a copy: handlers may bind, unbind or dispose meanwhile.
  std::shared_ptr<SynchronizedHandlerList> list = it->second;
  auto copy = list->Copy();
  evt.sender = static_cast<IEventObject*>(this);
  for (auto& h : copy) h(evt);
  return true;
}

bool EventObject::HasEvent(std::string_view eventName) const {
  return events && events->find(eventName) != events->end();
}

void EventObject::Dispose() {
  if (events) {
    // An Invoke in progress walks its own copy, so clearing the lists does not stop the handlers
    // still to be called in that raise.
    for (auto& [n, list] : *events) list->Clear();
    events.reset();
  }
  name.clear();
}

}  // namespace Rindle::Core
