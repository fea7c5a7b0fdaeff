/*
 * Sends named events to the analytics SDK once a shared flag says it is ready. Init starts the
 * dependency check whose callback sets that flag, so it has to run before anything can be sent. A
 * timed event is a pair of calls with the same name: LogEvent with timed set stores a start time
 * under the name, and EndTimeEvent takes it out again.
 */
#include "Scripts/Manager/FirbaseManager.h"

#include "Scripts/Core/NuboConsole.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "sdk/Analytics.h"

namespace Rindle::Manager {

void FirbaseManager::Init() {
  EventObject::Init();
  // The callback holds the flag weakly, so an answer that comes after the manager is gone changes
  // nothing.
  std::weak_ptr<std::atomic<bool>> flag = m_isFirebaseInit;
  sdk::Analytics()->CheckAndFixDependenciesAsync([flag](sdk::DependencyStatus status) {
    if (status == sdk::DependencyStatus::Available) {
      if (auto f = flag.lock()) f->store(true);
      return;
    }
    engine::Log::Error(std::string("Could not resolve all analytics dependencies: ") + sdk::ToString(status));
  });
}

void FirbaseManager::LogEvent(const std::string& eventName) {
  engine::Log::Error("----------------" + eventName);
  if (isFirebaseInit()) sdk::Analytics()->LogEvent(eventName);
}

void FirbaseManager::LogEvent(const std::string& eventName, bool timed) {
  if (!isFirebaseInit()) return;
  if (timed) {
    if (m_timer.contains(eventName))
      engine::Log::Error("重复计时或未结束计时！！！");
    else
      m_timer[eventName] = engine::Time::realtimeSinceStartup();
  }
  engine::Log::Error("开始" + eventName);
  sdk::Analytics()->LogEvent("开始" + eventName);
}

void FirbaseManager::EndTimeEvent(const std::string& eventName) {
  if (!isFirebaseInit()) return;
  auto it = m_timer.find(eventName);
  if (it != m_timer.end()) {
    // A start at 12.5 s ended at 20 s sends 7.5. The entry is then erased, so the name can be
    // timed afresh.
    float duration = engine::Time::realtimeSinceStartup() - it->second;
    sdk::Analytics()->LogEvent("时长" + eventName, "time", duration);
    engine::Log::Error("时长" + eventName + "time" + NuboConsole::ToText(duration));
    m_timer.erase(it);
    return;
  }
  sdk::Analytics()->LogEvent("结束" + eventName);
  engine::Log::Error("结束" + eventName);
}

}  // namespace Rindle::Manager
