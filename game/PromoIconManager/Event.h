#pragma once
// A multicast event in the manner of the delegates the promotion code was written with:
// handlers run in subscription order over the list as it stood when the raise began, so a
// handler subscribed during a raise first runs at the next raise.
//
// A handler is removed by the id Add returned, or by its owner and method name (the way a
// delegate is compared); the latter removes the most recent matching subscription. Owners
// that can die before the event unsubscribe in their destroy hook: the event keeps nothing
// alive and cannot tell a dead owner.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace DorvoFMK {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id Add(Handler handler) { return Add(nullptr, {}, std::move(handler)); }
  Id Add(const void* owner, std::string method, Handler handler) {
    if (!handler) return 0;
    Id id = ++m_nextId;
    m_entries.push_back(std::make_shared<Entry>(Entry{id, owner, std::move(method), std::move(handler)}));
    return id;
  }

  bool Remove(Id id) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const auto& e) { return e->id == id; });
    if (it == m_entries.end()) return false;
    (*it)->removed = true;
    m_entries.erase(it);
    return true;
  }
  bool Remove(const void* owner, const std::string& method) {
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
      if ((*it)->owner == owner && (*it)->method == method) return Remove((*it)->id);
    }
    return false;
  }
  // Every subscription of `owner`.
  void RemoveOwner(const void* owner) {
    std::erase_if(m_entries, [owner](const auto& e) {
      if (e->owner != owner) return false;
      e->removed = true;
      return true;
    });
  }
  void Clear() {
    for (auto& e : m_entries) e->removed = true;
    m_entries.clear();
  }

  std::size_t Count() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }

  // Runs the handlers subscribed when the raise began. A handler unsubscribed by an earlier
  // handler of the same raise is skipped: its owner may be gone by then.
  void Invoke(Args... args) const {
    auto snapshot = m_entries;
    for (const auto& e : snapshot) {
      if (!e->removed) e->handler(args...);
    }
  }

 private:
  struct Entry {
    Id id;
    const void* owner;
    std::string method;
    Handler handler;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> m_entries;
  Id m_nextId = 0;
};

}  // namespace DorvoFMK
