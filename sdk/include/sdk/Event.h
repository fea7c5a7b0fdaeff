#pragma once
// A listener list that may be filled, emptied and raised from different threads: the SDK
// raises on its own thread while the game subscribes from the main thread. Invoke runs over
// a snapshot taken under the lock and calls the handlers without holding it, so a handler may
// add or remove listeners (the change takes effect at the next Invoke).
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace sdk {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Returns an id for Remove; an empty handler is not added (id 0).
  int Add(Handler handler) {
    if (!handler) return 0;
    std::lock_guard lock(m_mutex);
    int id = m_nextId++;
    m_handlers.emplace_back(id, std::move(handler));
    return id;
  }
  Event& operator+=(Handler handler) {
    Add(std::move(handler));
    return *this;
  }
  bool Remove(int id) {
    std::lock_guard lock(m_mutex);
    for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
      if (it->first == id) {
        m_handlers.erase(it);
        return true;
      }
    }
    return false;
  }
  void Clear() {
    std::lock_guard lock(m_mutex);
    m_handlers.clear();
  }
  bool HasListeners() const {
    std::lock_guard lock(m_mutex);
    return !m_handlers.empty();
  }
  void Invoke(Args... args) const {
    std::vector<std::pair<int, Handler>> snapshot;
    {
      std::lock_guard lock(m_mutex);
      snapshot = m_handlers;
    }
    for (auto& entry : snapshot) entry.second(args...);
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<std::pair<int, Handler>> m_handlers;
  int m_nextId = 1;
};

}  // namespace sdk
