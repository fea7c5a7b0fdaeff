#pragma once
// The game's analytics facade: plain events by name and timed events measured in real time
// since start-up. Nothing is sent until the analytics SDK's dependency check has reported
// it available (that answer comes on the SDK's task thread and only sets the flag). The
// logging calls are made from the main thread.
#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "Scripts/Core/Singleton.h"

namespace Rindle::Manager {

class FirbaseManager : public Rindle::Core::Singleton<FirbaseManager> {
 public:
  // Public so tests can make their own; the game uses Instance().
  FirbaseManager() = default;

  // The event-table set-up, then the SDK's dependency check.
  void Init() override;
  void LogEvent(const std::string& eventName);
  // Sends "开始" + eventName; with `timed`, starts timing it (a name already timed keeps its
  // first start).
  void LogEvent(const std::string& eventName, bool timed);
  // Sends "时长" + eventName with "time" = seconds since the timed start, or "结束" +
  // eventName when the name is not being timed.
  void EndTimeEvent(const std::string& eventName);

  bool isFirebaseInit() const { return m_isFirebaseInit->load(); }
  const std::map<std::string, float>& timer() const { return m_timer; }

 private:
  // Shared with the dependency check's continuation, which may outlive a test's manager.
  std::shared_ptr<std::atomic<bool>> m_isFirebaseInit = std::make_shared<std::atomic<bool>>(false);
  std::map<std::string, float> m_timer;
};

}  // namespace Rindle::Manager
