#pragma once
// A thread of its own for a fake SDK or plugin. Real SDKs answer on their own threads, so the
// fakes do too: every answer is a task posted here, optionally after a delay of real time.
// Tasks run one at a time in due order (equal due times in posting order); no lock of the
// thread is held while a task runs, so a task may post further tasks or cancel others.
//
// The owner may even be destroyed from one of its own tasks (a callback that drops the last
// reference to the fake): the thread then lets the running task finish and ends by itself.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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
  ~CallbackThread();  // drops tasks not yet run, then joins (or detaches, on its own thread)
  CallbackThread(const CallbackThread&) = delete;
  CallbackThread& operator=(const CallbackThread&) = delete;

  // delaySeconds <= 0 runs as soon as the thread is free. Returns an id for Cancel; 0 after Stop.
  TaskId Post(Task task, double delaySeconds = 0.0);
  // True when the task was still waiting and is now dropped.
  bool Cancel(TaskId id);
  // Blocks until no task is waiting or running, or the time-out passes (false then).
  // Never call it from a task of this thread.
  bool WaitIdle(double timeoutSeconds = 2.0);
  // Drops all waiting tasks and ends the thread; later posts are ignored.
  void Stop();

  bool IsCurrent() const { return std::this_thread::get_id() == m_id; }
  std::thread::id id() const { return m_id; }
  const std::string& name() const { return m_name; }
  std::size_t pendingCount() const;

 private:
  struct Core;
  static void Run(std::shared_ptr<Core> core);

  std::string m_name;
  std::shared_ptr<Core> m_core;  // shared with the running thread
  std::thread m_thread;
  std::thread::id m_id;
};

// Wraps a task of `owner` (a class deriving from std::enable_shared_from_this) so that the task
// keeps the owner alive while it runs and does nothing once the owner is gone. An owner that no
// shared_ptr holds (a stack object in a test) is used as it is: its destructor stops the
// thread before its members go.
template <class T, class F>
CallbackThread::Task Guarded(T* owner, F f) {
  std::weak_ptr<T> weak = owner->weak_from_this();
  if (weak.expired()) return [f = std::move(f)]() mutable { f(); };
  return [weak = std::move(weak), f = std::move(f)]() mutable {
    if (auto keep = weak.lock()) f();
  };
}

}  // namespace sdk
