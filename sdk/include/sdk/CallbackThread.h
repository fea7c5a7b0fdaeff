#pragma once
// A thread of its own for a fake SDK or plugin. Real SDKs answer on their own threads, so the
// fakes do too: every answer is a task posted here, optionally after a delay of real time.
// Tasks run one at a time in due order (equal due times in posting order); no lock of the
// thread is held while a task runs, so a task may post further tasks or cancel others.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace sdk {

class CallbackThread {
 public:
  using Task = std::function<void()>;
  using TaskId = std::uint64_t;

  explicit CallbackThread(std::string name);
  ~CallbackThread();  // drops tasks not yet run, then joins
  CallbackThread(const CallbackThread&) = delete;
  CallbackThread& operator=(const CallbackThread&) = delete;

  // delaySeconds <= 0 runs as soon as the thread is free. Returns an id for Cancel; 0 after Stop.
  TaskId Post(Task task, double delaySeconds = 0.0);
  // True when the task was still waiting and is now dropped.
  bool Cancel(TaskId id);
  // Blocks until no task is waiting or running, or the time-out passes (false then).
  // Never call it from a task of this thread.
  bool WaitIdle(double timeoutSeconds = 2.0);
  // Drops all waiting tasks and joins the thread; later posts are ignored.
  void Stop();

  bool IsCurrent() const { return std::this_thread::get_id() == m_id; }
  std::thread::id id() const { return m_id; }
  const std::string& name() const { return m_name; }
  std::size_t pendingCount() const;

 private:
  using Clock = std::chrono::steady_clock;
  void Run();

  std::string m_name;
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  // Key (due, sequence): due order, then posting order.
  std::map<std::pair<Clock::time_point, TaskId>, Task> m_tasks;
  TaskId m_nextId = 1;
  bool m_running = false;
  bool m_stop = false;
  std::thread m_thread;
  std::thread::id m_id;
};

}  // namespace sdk
