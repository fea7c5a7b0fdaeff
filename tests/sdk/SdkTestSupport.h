#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdktest {

// Collects what callbacks report from other threads, in arrival order.
class Recorder {
 public:
  void Add(std::string what) {
    // Notified under the lock: the waiter may destroy the recorder as soon as it wakes.
    std::lock_guard lock(m_mutex);
    m_items.push_back(std::move(what));
    m_threads.push_back(std::this_thread::get_id());
    m_cv.notify_all();
  }
  // Waits until at least n items arrived (false on time-out).
  bool WaitCount(std::size_t n, double timeoutSeconds = 2.0) {
    std::unique_lock lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return m_items.size() >= n; });
  }
  std::vector<std::string> Items() const {
    std::lock_guard lock(m_mutex);
    return m_items;
  }
  std::vector<std::thread::id> Threads() const {
    std::lock_guard lock(m_mutex);
    return m_threads;
  }

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<std::string> m_items;
  std::vector<std::thread::id> m_threads;
};

}  // namespace sdktest
