#pragma once
// The typed listener-list event, raised by its owner with no, one or two arguments.
// - AddListener appends (duplicates included, no search);
// - RemoveListener drops the first entry with the same target and method name;
// - Invoke walks the live list by index: listeners added during a raise run in it, a listener
//   removing itself (or an earlier entry) makes the entry moving into its place miss that raise;
//   entries without a target or with a gone target are dropped instead of called.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/Core/NuboAction.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Core/NuboEventBase.h"

namespace Rindle {

template <class... Args> class NuboEvent : public Core::NuboEventBase {
  static_assert(sizeof...(Args) <= 2, "events carry no, one or two arguments");

 public:
  using Listener = NuboAction<Args...>;
  struct Action {
    typename Listener::Fn action;
    NuboTarget target;
    std::string methodName;
  };

  NuboEvent() : m_alive(std::make_shared<bool>(true)) {}
  NuboEvent(const NuboEvent&) = delete;
  NuboEvent& operator=(const NuboEvent&) = delete;
  ~NuboEvent() override { *m_alive = false; }

  void AddListener(const Listener& listener) {
    actions.push_back(std::make_shared<Action>(Action{listener.action(), listener.target(), listener.methodName()}));
  }

  void RemoveListener(const Listener& listener) {
    for (auto it = actions.begin(); it != actions.end(); ++it) {
      if ((*it)->target.SameAs(listener.target()) && (*it)->methodName == listener.methodName()) {
        actions.erase(it);
        return;
      }
    }
  }

  void RemoveAllListeners() { actions.clear(); }

  void Invoke(Args... args) {
    // The owner may be destroyed by a listener; stop walking then.
    std::shared_ptr<bool> alive = m_alive;
    size_t index = 0;
    while (*alive && index < actions.size()) {
      std::shared_ptr<Action> entry = actions[index];
      if (entry->target.IsDead()) {
        actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(index));
        continue;
      }
      if (entry->action) entry->action(args...);
      ++index;
    }
  }

  int MethoCount() const override { return static_cast<int>(actions.size()); }

  void Print() const
    requires(sizeof...(Args) == 1)
  {
    for (auto& a : actions) NuboConsole::Log("actions" + a->target.ToString());
  }

 protected:
  // Entries are shared so that a listener running from an entry survives the list growing or
  // shrinking under it.
  std::vector<std::shared_ptr<Action>> actions;

 private:
  std::shared_ptr<bool> m_alive;
};

}  // namespace Rindle
