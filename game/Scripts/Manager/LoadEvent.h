#pragma once
// The transition events' multicast callbacks: `LoadEvent<>` (no argument), `LoadEvent<T>` and
// `LoadEvent<T1, T2>`. `+=` appends, `-=` removes the last entry with the same target and
// method (as delegate removal does), a raise calls the entries of the moment of the raise in
// the order they were added. Entries whose engine or tracked target is gone are skipped.
#include <memory>
#include <utility>
#include <vector>

#include "Scripts/Core/NuboAction.h"

namespace Rindle::Manager {

template <class... Args> class LoadEvent {
 public:
  using Listener = NuboAction<Args...>;

  LoadEvent& operator+=(const Listener& listener) {
    m_entries.push_back(std::make_shared<Listener>(listener));
    return *this;
  }
  LoadEvent& operator-=(const Listener& listener) {
    for (size_t i = m_entries.size(); i-- > 0;) {
      if (m_entries[i]->target().SameAs(listener.target()) && m_entries[i]->methodName() == listener.methodName()) {
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    return *this;
  }

  void Invoke(Args... args) {
    auto snapshot = m_entries;
    for (const auto& entry : snapshot) {
      const NuboTarget& t = entry->target();
      if (t.HasTarget() && t.IsDead()) continue;
      if (entry->action()) entry->action()(args...);
    }
  }

  // The delegate's invocation list length; 0 for an empty delegate.
  int Count() const { return static_cast<int>(m_entries.size()); }
  bool IsEmpty() const { return m_entries.empty(); }
  void Clear() { m_entries.clear(); }

 private:
  std::vector<std::shared_ptr<Listener>> m_entries;
};

}  // namespace Rindle::Manager
