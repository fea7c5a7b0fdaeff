#pragma once
// The two interfaces of the plain managers: a disposable, initialisable object, and one that also
// holds a table of named events.
#include <string>
#include <string_view>

#include "Scripts/Core/BaseEvent.h"
#include "Scripts/Core/EventObjectHandler.h"

namespace Rindle::Core {

class IObject {
 public:
  virtual ~IObject() = default;
  virtual void Dispose() = 0;
  virtual void Init() = 0;
};

class IEventObject : public IObject {
 public:
  virtual const std::string& Name() const = 0;
  virtual bool Bind(std::string_view eventName, EventObjectHandler handler) = 0;
  virtual bool Invoke(BaseEvent& evt) = 0;
  virtual bool HasEvent(std::string_view eventName) const = 0;
  virtual bool UnBind(std::string_view eventName, const EventObjectHandler& handler) = 0;
};

}  // namespace Rindle::Core
