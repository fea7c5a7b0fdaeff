#pragma once
// A list of listeners invoked together (button clicks, value changes). Listeners added or
// removed while it is being invoked take effect from the next invocation.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UnityEvent {
 public:
  using Listener = std::function<void(Args...)>;
  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    m_listeners.emplace_back(++m_nextId, std::move(listener));
    return m_nextId;
  }
  void RemoveListener(int id) {
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { m_listeners.clear(); }
  int listenerCount() const { return static_cast<int>(m_listeners.size()); }
  void Invoke(Args... args) {
    auto snapshot = m_listeners;
    for (auto& [id, fn] : snapshot)
      if (fn) fn(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> m_listeners;
  int m_nextId = 0;
};

}  // namespace engine
