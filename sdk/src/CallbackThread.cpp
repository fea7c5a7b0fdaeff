#include "sdk/CallbackThread.h"

#include <vector>

namespace sdk {

CallbackThread::CallbackThread(std::string name) : m_name(std::move(name)) {
  m_thread = std::thread([this] { Run(); });
  m_id = m_thread.get_id();
}

CallbackThread::~CallbackThread() { Stop(); }

CallbackThread::TaskId CallbackThread::Post(Task task, double delaySeconds) {
  if (!task) return 0;
  auto due = Clock::now();
  if (delaySeconds > 0.0)
    due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
  TaskId id;
  {
    std::lock_guard lock(m_mutex);
    if (m_stop) return 0;
    id = m_nextId++;
    m_tasks.emplace(std::make_pair(due, id), std::move(task));
  }
  m_wake.notify_all();
  return id;
}

bool CallbackThread::Cancel(TaskId id) {
  std::lock_guard lock(m_mutex);
  for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it) {
    if (it->first.second == id) {
      m_tasks.erase(it);
      if (m_tasks.empty() && !m_running) m_idle.notify_all();
      return true;
    }
  }
  return false;
}

bool CallbackThread::WaitIdle(double timeoutSeconds) {
  std::unique_lock lock(m_mutex);
  auto limit = Clock::now() +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
  return m_idle.wait_until(lock, limit, [this] { return m_stop || (m_tasks.empty() && !m_running); });
}

void CallbackThread::Stop() {
  {
    std::lock_guard lock(m_mutex);
    if (m_stop && !m_thread.joinable()) return;
    m_stop = true;
  }
  m_wake.notify_all();
  m_idle.notify_all();
  if (m_thread.joinable() && std::this_thread::get_id() != m_id) m_thread.join();
  // The dropped tasks may own game objects; free them outside the lock.
  std::map<std::pair<Clock::time_point, TaskId>, Task> dropped;
  {
    std::lock_guard lock(m_mutex);
    dropped.swap(m_tasks);
  }
}

std::size_t CallbackThread::pendingCount() const {
  std::lock_guard lock(m_mutex);
  return m_tasks.size() + (m_running ? 1 : 0);
}

void CallbackThread::Run() {
  std::unique_lock lock(m_mutex);
  while (!m_stop) {
    if (m_tasks.empty()) {
      m_wake.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
      continue;
    }
    auto first = m_tasks.begin();
    auto due = first->first.first;
    if (Clock::now() < due) {
      m_wake.wait_until(lock, due);
      continue;  // a new earlier task, a cancel or a stop may have come in
    }
    Task task = std::move(first->second);
    m_tasks.erase(first);
    m_running = true;
    lock.unlock();
    task();
    task = nullptr;  // captured state dies on this thread, before idle is reported
    lock.lock();
    m_running = false;
    if (m_tasks.empty()) m_idle.notify_all();
  }
}

}  // namespace sdk
