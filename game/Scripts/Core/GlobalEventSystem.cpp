#include "Scripts/Core/GlobalEventSystem.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Rindle::Core {
namespace {
using Table = std::map<std::string, std::shared_ptr<SynchronizedHandlerList>, std::less<>>;
Table& events() {
  static Table table;
  return table;
}
}  // namespace

void GlobalEventSystem::Clear() { events().clear(); }

bool GlobalEventSystem::Bind(std::string_view eventName, EventObjectHandler handler) {
  auto& t = events();
  auto it = t.find(eventName);
  if (it == t.end()) it = t.emplace(std::string(eventName), std::make_shared<SynchronizedHandlerList>()).first;
  if (it->second->Contains(handler)) return false;
  it->second->Add(std::move(handler));
  return true;
}

bool GlobalEventSystem::UnBind(std::string_view eventName, const EventObjectHandler& handler) {
  auto& t = events();
  auto it = t.find(eventName);
  if (it == t.end()) return false;
  if (!it->second->Remove(handler)) return false;
  if (it->second->Count() == 0) t.erase(it);
  return true;
}

bool GlobalEventSystem::Invoke(BaseEvent& evt) {
  auto& t = events();
  auto it = t.find(evt.eventName);
  if (it == t.end()) return false;
  // Each raise walks its own copy, so a handler may raise global events (this one too) and the
  // outer raise resumes afterwards; the list is kept alive even if its entry is dropped meanwhile.
  std::shared_ptr<SynchronizedHandlerList> list = it->second;
  auto copy = list->Copy();
  for (auto& h : copy) h(evt);
  return true;
}

bool GlobalEventSystem::HasEvent(std::string_view eventName) { return events().find(eventName) != events().end(); }

}  // namespace Rindle::Core
