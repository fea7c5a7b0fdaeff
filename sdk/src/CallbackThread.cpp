/*
 * Runs posted tasks one at a time on a worker thread, in order of due time. The public methods and
 * the Run loop share one Core under its mutex: `wake` tells the loop that the queue or the stop
 * flag changed, and `idle` tells waiters that nothing is queued or running. Stop drops the queued
 * tasks but lets a running one finish.
 */
#include "sdk/CallbackThread.h"

#include <vector>

namespace sdk {

struct CallbackThread::Core {
  using Clock = std::chrono::steady_clock;
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  // Key (due, sequence): due order, then posting order.
  std::map<std::pair<Clock::time_point, TaskId>, Task> tasks;
  // Ids start at 1 because Post returns 0 for a refused task.
  TaskId nextId = 1;
  bool running = false;
  bool stop = false;
};

CallbackThread::CallbackThread(std::string name) : m_name(std::move(name)), m_core(std::make_shared<Core>()) {
  // Run shares ownership of the Core and never touches `this`, so the loop can outlive the object
  // when Stop detaches the thread.
  m_thread = std::thread(&CallbackThread::Run, m_core);
  m_id = m_thread.get_id();
}

CallbackThread::~CallbackThread() { Stop(); }

CallbackThread::TaskId CallbackThread::Post(Task task, double delaySeconds) {
  if (!task) return 0;
  auto due = Core::Clock::now();
  if (delaySeconds > 0.0)
    due += std::chrono::duration_cast<Core::Clock::duration>(std::chrono::duration<double>(delaySeconds));
  std::lock_guard lock(m_core->mutex);
  if (m_core->stop) return 0;
  TaskId id = m_core->nextId++;
  m_core->tasks.emplace(std::make_pair(due, id), std::move(task));
  m_core->wake.notify_all();
  return id;
}

// Reaches queued tasks only: a running one has already left the map, so the answer is false. The
// search is linear because the key starts with the due time, not the id.
bool CallbackThread::Cancel(TaskId id) {
  Task dropped;  // freed outside the lock: it may own game objects
  {
    std::lock_guard lock(m_core->mutex);
    for (auto it = m_core->tasks.begin(); it != m_core->tasks.end(); ++it) {
      if (it->first.second == id) {
        dropped = std::move(it->second);
        m_core->tasks.erase(it);
        if (m_core->tasks.empty() && !m_core->running) m_core->idle.notify_all();
        return true;
      }
    }
  }
  return false;
}

bool CallbackThread::WaitIdle(double timeoutSeconds) {
  std::unique_lock lock(m_core->mutex);
  auto limit = Core::Clock::now() +
               std::chrono::duration_cast<Core::Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
  // True when idle or stopped, false on timeout. Called from inside a task it cannot see idle,
  // since `running` is still set.
  return m_core->idle.wait_until(lock, limit,
                                 [this] { return m_core->stop || (m_core->tasks.empty() && !m_core->running); });
}

void CallbackThread::Stop() {
  std::map<std::pair<Core::Clock::time_point, TaskId>, Task> dropped;
  {
    std::lock_guard lock(m_core->mutex);
    m_core->stop = true;
    dropped.swap(m_core->tasks);
  }
  m_core->wake.notify_all();
  m_core->idle.notify_all();
  if (m_thread.joinable()) {
    if (std::this_thread::get_id() == m_id)
      m_thread.detach();  // inside one of our own tasks: the loop ends when it returns
    else
      m_thread.join();
  }
  // 'dropped' goes here, outside the lock.
}

std::size_t CallbackThread::pendingCount() const {
  std::lock_guard lock(m_core->mutex);
  return m_core->tasks.size() + (m_core->running ? 1 : 0);
}

void CallbackThread::Run(std::shared_ptr<Core> core) {
  std::unique_lock lock(core->mutex);
  while (!core->stop) {
    if (core->tasks.empty()) {
      core->wake.wait(lock, [&] { return core->stop || !core->tasks.empty(); });
      continue;
    }
    auto first = core->tasks.begin();
    auto due = first->first.first;
    if (Core::Clock::now() < due) {
      core->wake.wait_until(lock, due);
      continue;  // a new earlier task, a cancel or a stop may have come in
    }
    Task task = std::move(first->second);
    // Erased before unlocking, because the task itself or another thread may change the map while
    // it runs.
    core->tasks.erase(first);
    core->running = true;
    lock.unlock();
    task();
    task = nullptr;  // captured state dies on this thread, before idle is reported
    lock.lock();
    core->running = false;
    // A task that posts a follow-up leaves the queue non-empty, so WaitIdle goes on waiting for
    // that one too.
    if (core->tasks.empty()) core->idle.notify_all();
  }
  core->running = false;
  core->idle.notify_all();
}

}  // namespace sdk
