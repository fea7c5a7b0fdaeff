#pragma once
// The analytics SDK as the game uses it: an asynchronous dependency check-and-fix, events by
// name, and events with one named float parameter.
//
// Threads: the dependency check answers on a task thread of the SDK, never on the game's main
// thread. LogEvent may be called from any thread; the game calls it from the main thread.
#include <functional>
#include <memory>
#include <string>

#include "sdk/Provider.h"

namespace sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
const char* ToString(DependencyStatus status);

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onResult) = 0;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::string& parameterName, float value) = 0;
  // Whether the SDK's logging class is part of this build (a run-time lookup on the device).
  virtual bool IsLinked() const { return true; }
};

template <>
std::shared_ptr<IAnalytics> MakeDefault<IAnalytics>();

inline std::shared_ptr<IAnalytics> Analytics() { return Provider<IAnalytics>::Get(); }
inline void SetAnalytics(std::shared_ptr<IAnalytics> analytics) { Provider<IAnalytics>::Set(std::move(analytics)); }

}  // namespace sdk
