#pragma once
// A table of named events. Handlers are refused when an equal one is bound under the name;
// a raise walks a copy of the list in bind order, so binding or unbinding during a raise takes
// effect from the next raise. Unbinding the last handler keeps the name's entry.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "Scripts/Core/IObject.h"

namespace Rindle::Core {

class EventObject : public IEventObject {
 public:
  explicit EventObject(std::string name);
  ~EventObject() override = default;
  EventObject(const EventObject&) = delete;
  EventObject& operator=(const EventObject&) = delete;

  const std::string& Name() const override { return name; }
  bool Bind(std::string_view eventName, EventObjectHandler handler) override;
  bool UnBind(std::string_view eventName, const EventObjectHandler& handler) override;
  bool Invoke(BaseEvent& evt) override;
  bool Invoke(BaseEvent&& evt) { return Invoke(evt); }
  bool HasEvent(std::string_view eventName) const override;
  void Init() override {}
  // Empties and releases the table; a disposed object answers every query with false.
  void Dispose() override;

 protected:
  using Table = std::map<std::string, std::shared_ptr<SynchronizedHandlerList>, std::less<>>;
  std::unique_ptr<Table> events;
  std::string name;
};

}  // namespace Rindle::Core
