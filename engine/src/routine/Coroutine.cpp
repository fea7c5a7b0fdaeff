#include "engine/routine/Coroutine.h"

#include <deque>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace detail {

// Scaled and real times are sums of 1/60 s steps; this slack lets a wait of exactly N steps
// resume after N frames rather than N+1 when the sum rounds just below the target.
constexpr double kTimeSlack = 1e-6;

struct RoutineState : std::enable_shared_from_this<RoutineState> {
  std::coroutine_handle<> handle;
  HostKey host = nullptr;
  bool started = false;
  bool ended = false;
  bool stopped = false;
  // Resumes of this frame currently on the call stack; the frame is destroyed only at 0.
  int pins = 0;
  // Bumped at every resume: wait entries and wake-ups carrying an older value are stale.
  std::uint32_t token = 0;
  std::exception_ptr error;

  // Nesting: a routine awaited before it was started runs as part of the awaiting one.
  std::weak_ptr<RoutineState> nestedParent;
  std::shared_ptr<RoutineState> nestedChild;

  // Routines waiting for this one to end, with the token of their suspension.
  std::vector<std::pair<std::weak_ptr<RoutineState>, std::uint32_t>> waiters;

  // The current predicate or operation wait (one at a time).
  std::function<bool()> predicate;
  const AsyncOperation* op = nullptr;
  std::shared_ptr<const void> opKeepAlive;

  // Place in the host's list while a started top-level routine has not ended.
  bool inHostList = false;
  std::list<std::shared_ptr<RoutineState>>::iterator hostIt;

  ~RoutineState() {
    if (handle) {
      auto h = handle;
      handle = nullptr;
      h.destroy();
    }
  }
};

namespace {

struct WaitEntry {
  std::shared_ptr<RoutineState> state;
  std::uint32_t token;
  WaitKind kind;
  int frame;
  double target;
};

struct Wake {
  std::shared_ptr<RoutineState> state;
  std::uint32_t token;
};

class Scheduler {
 public:
  static Scheduler& Get() {
    static Scheduler s;
    return s;
  }

  Coroutine Start(HostKey host, Coroutine routine) {
    const auto& st = routine.state();
    if (!st) return routine;
    if (st->started) {
      Log::Error("Coroutine: a routine was started twice; the second start is ignored");
      return routine;
    }
    st->started = true;
    st->host = host;
    auto& list = m_hosts[host];
    list.push_back(st);
    st->hostIt = std::prev(list.end());
    st->inHostList = true;
    Drive(st);
    return routine;
  }

  void Stop(const std::shared_ptr<RoutineState>& st) {
    if (!st || !st->started || st->ended) return;
    auto keep = st;  // the host list may hold the last reference
    st->ended = true;
    st->stopped = true;
    if (auto child = std::move(st->nestedChild)) Stop(child);
    RemoveFromHost(*st);
    st->predicate = nullptr;
    st->op = nullptr;
    st->opKeepAlive.reset();
    WakeWaiters(*st, /*inline=*/false);
    if (auto parent = st->nestedParent.lock()) {
      if (!parent->ended && parent->nestedChild == st) {
        parent->nestedChild.reset();
        Schedule(parent, /*inline=*/false);
      }
    }
    if (st->pins == 0) DestroyFrame(*st);
  }

  void StopAllFor(HostKey host) {
    auto it = m_hosts.find(host);
    if (it == m_hosts.end()) return;
    // Take a copy: stopping runs destructors of locals, which may start or stop routines.
    std::vector<std::shared_ptr<RoutineState>> routines(it->second.begin(), it->second.end());
    for (auto& st : routines) Stop(st);
  }

  void StopAll() {
    std::vector<std::shared_ptr<RoutineState>> routines;
    for (auto& [host, list] : m_hosts) routines.insert(routines.end(), list.begin(), list.end());
    for (auto& st : routines) Stop(st);
  }

  std::size_t CountFor(HostKey host) const {
    auto it = m_hosts.find(host);
    return it == m_hosts.end() ? 0 : it->second.size();
  }

  std::size_t RunningCount() const {
    std::size_t n = 0;
    for (auto& [host, list] : m_hosts) n += list.size();
    return n;
  }

  void RunAfterUpdate() {
    if (m_depth > 0 || m_inPhase) return;
    m_inPhase = true;
    const int frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const double real = Time::realtimeSinceStartupAsDouble();
    auto& v = m_waiting;
    const std::size_t count = v.size();
    std::size_t write = 0;
    for (std::size_t read = 0; read < count; ++read) {
      bool ready;
      {
        const WaitEntry& e = v[read];
        if (e.state->ended || e.state->token != e.token) continue;
        if (IsTimed(e.kind)) {
          ready = TimedReady(e, frame, now, real);
        } else {
          // Predicates and operations run game code, which may start routines and so grow v.
          auto st = e.state;
          auto token = e.token;
          ready = ConditionReady(*st, v[read].kind);
          if (st->ended || st->token != token) continue;
        }
      }
      if (!ready) {
        if (write != read) v[write] = std::move(v[read]);
        ++write;
        continue;
      }
      auto st = std::move(v[read].state);
      // Drive may append to v (and reallocate); nothing refers into v across the call.
      const std::uint64_t resets = m_resets;
      Drive(st);
      if (resets != m_resets) {
        // A routine reset the scheduler: the list is gone, and with it this pass.
        m_inPhase = false;
        return;
      }
    }
    // Entries added while the phase ran wait for the next one.
    if (write != count) {
      std::move(v.begin() + static_cast<std::ptrdiff_t>(count), v.end(), v.begin() + static_cast<std::ptrdiff_t>(write));
      v.resize(v.size() - (count - write));
    }
    m_inPhase = false;
  }

  void RunEndOfFrame() {
    if (m_depth > 0 || m_inPhase) return;
    m_inPhase = true;
    // Routines that wait for the end of the frame again while this runs wait for the next.
    auto entries = std::move(m_endOfFrame);
    m_endOfFrame.clear();
    const std::uint64_t resets = m_resets;
    for (auto& e : entries) {
      if (resets != m_resets) break;
      if (e.state->ended || e.state->token != e.token) continue;
      Drive(e.state);
    }
    m_inPhase = false;
  }

  void Reset() {
    ++m_resets;
    StopAll();
    m_hosts.clear();
    m_waiting.clear();
    m_endOfFrame.clear();
    m_ready.clear();
  }

  void Suspend(RoutineState* st, WaitKind kind, double amount) {
    auto self = Shared(st);
    WaitEntry e{self, st->token, kind, Time::frameCount(), 0.0};
    switch (kind) {
      case WaitKind::Seconds: e.target = Time::timeAsDouble() + amount; break;
      case WaitKind::Realtime: e.target = Time::realtimeSinceStartupAsDouble() + amount; break;
      default: break;
    }
    if (kind == WaitKind::EndOfFrame) {
      m_endOfFrame.push_back(std::move(e));
    } else {
      m_waiting.push_back(std::move(e));
    }
  }

  void SuspendOnPredicate(RoutineState* st, WaitKind kind, std::function<bool()> predicate) {
    st->predicate = std::move(predicate);
    m_waiting.push_back({Shared(st), st->token, kind, Time::frameCount(), 0.0});
  }

  void SuspendOnAsync(RoutineState* st, const AsyncOperation* op, std::shared_ptr<const void> keepAlive) {
    st->op = op;
    st->opKeepAlive = std::move(keepAlive);
    m_waiting.push_back({Shared(st), st->token, WaitKind::Async, Time::frameCount(), 0.0});
  }

  bool AwaitRoutine(RoutineState* awaiter, const Coroutine& target) {
    auto child = target.state();
    auto parent = Shared(awaiter);
    if (child->started) {
      child->waiters.emplace_back(parent, awaiter->token);
      return true;
    }
    // Not started: run it nested, its first step now.
    child->started = true;
    child->host = awaiter->host;
    child->nestedParent = parent;
    parent->nestedChild = child;
    Step(child);
    if (child->ended) {
      if (!child->stopped) {
        // Ended in its first step: the awaiting routine simply goes on.
        parent->nestedChild.reset();
        return parent->ended;  // a stopped parent stays suspended and is destroyed by its resumer
      }
      return true;  // stopped: the parent was scheduled by Stop
    }
    return true;
  }

 private:
  static std::shared_ptr<RoutineState> Shared(RoutineState* st);

  static bool IsTimed(WaitKind k) {
    return k == WaitKind::NextFrame || k == WaitKind::Seconds || k == WaitKind::Realtime;
  }

  static bool TimedReady(const WaitEntry& e, int frame, double now, double real) {
    if (frame <= e.frame) return false;
    switch (e.kind) {
      case WaitKind::Seconds: return now + kTimeSlack >= e.target;
      case WaitKind::Realtime: return real + kTimeSlack >= e.target;
      default: return true;
    }
  }

  static bool ConditionReady(RoutineState& st, WaitKind kind) {
    switch (kind) {
      case WaitKind::Until: return !st.predicate || st.predicate();
      case WaitKind::While: return !st.predicate || !st.predicate();
      case WaitKind::Async: return st.op == nullptr || st.op->isDone();
      default: return true;
    }
  }

  // Resumes the routine once. Finishing hands control to a nested parent, which goes on in
  // the same step. Wake-ups of awaiting routines run before the outermost call returns.
  void Drive(std::shared_ptr<RoutineState> st) {
    ++m_depth;
    while (st) {
      Step(st);
      std::shared_ptr<RoutineState> next;
      if (st->ended && !st->stopped) {
        if (auto parent = st->nestedParent.lock()) {
          if (!parent->ended && parent->nestedChild == st) {
            parent->nestedChild.reset();
            next = std::move(parent);
          }
        }
      }
      st = std::move(next);
    }
    --m_depth;
    if (m_depth == 0) {
      while (!m_ready.empty()) {
        Wake w = std::move(m_ready.front());
        m_ready.pop_front();
        if (w.state->ended || w.state->token != w.token) continue;
        Drive(std::move(w.state));
      }
    }
  }

  // One resume of this frame; afterwards handles its end.
  void Step(const std::shared_ptr<RoutineState>& st) {
    if (st->ended || !st->handle) return;
    ++st->token;
    st->predicate = nullptr;
    st->op = nullptr;
    st->opKeepAlive.reset();
    ++st->pins;
    ++m_depth;
    st->handle.resume();
    --m_depth;
    --st->pins;
    if (!st->ended && st->handle.done()) Finish(st);
    if (st->ended && st->pins == 0) DestroyFrame(*st);
  }

  void Finish(const std::shared_ptr<RoutineState>& st) {
    st->ended = true;
    if (st->error) {
      try {
        std::rethrow_exception(st->error);
      } catch (const std::exception& ex) {
        Log::Error(std::string("Coroutine: exception in routine: ") + ex.what());
      } catch (...) {
        Log::Error("Coroutine: exception in routine");
      }
      st->error = nullptr;
    }
    RemoveFromHost(*st);
    WakeWaiters(*st, /*inline=*/true);
  }

  void WakeWaiters(RoutineState& st, bool inlineWake) {
    auto waiters = std::move(st.waiters);
    st.waiters.clear();
    for (auto& [weak, token] : waiters) {
      auto w = weak.lock();
      if (!w || w->ended || w->token != token) continue;
      Schedule(w, inlineWake);
    }
  }

  // Inline wake-ups run before the current Drive returns; others (a stop made outside any
  // routine) in the next routine phase after the update.
  void Schedule(const std::shared_ptr<RoutineState>& st, bool inlineWake) {
    if (inlineWake || m_depth > 0) {
      m_ready.push_back({st, st->token});
    } else {
      m_waiting.push_back({st, st->token, WaitKind::Signal, Time::frameCount(), 0.0});
    }
  }

  void RemoveFromHost(RoutineState& st) {
    if (!st.inHostList) return;
    st.inHostList = false;
    auto it = m_hosts.find(st.host);
    if (it == m_hosts.end()) return;
    auto node = st.hostIt;
    auto holder = std::move(*node);  // keep the state alive until the erase is done
    it->second.erase(node);
    if (it->second.empty()) m_hosts.erase(it);
  }

  static void DestroyFrame(RoutineState& st) {
    if (!st.handle) return;
    auto h = st.handle;
    st.handle = nullptr;
    h.destroy();
  }

  std::unordered_map<HostKey, std::list<std::shared_ptr<RoutineState>>> m_hosts;
  std::vector<WaitEntry> m_waiting;
  std::vector<WaitEntry> m_endOfFrame;
  std::deque<Wake> m_ready;
  int m_depth = 0;
  bool m_inPhase = false;
  std::uint64_t m_resets = 0;
};

std::shared_ptr<RoutineState> Scheduler::Shared(RoutineState* st) { return st->shared_from_this(); }

}  // namespace

std::shared_ptr<RoutineState> MakeState(std::coroutine_handle<> handle) {
  auto st = std::make_shared<RoutineState>();
  st->handle = handle;
  return st;
}

void RecordException(RoutineState* state, std::exception_ptr error) {
  if (state) state->error = std::move(error);
}

void SuspendOn(RoutineState* state, WaitKind kind, double amount) { Scheduler::Get().Suspend(state, kind, amount); }

void SuspendOnPredicate(RoutineState* state, WaitKind kind, std::function<bool()> predicate) {
  Scheduler::Get().SuspendOnPredicate(state, kind, std::move(predicate));
}

void SuspendOnAsync(RoutineState* state, const AsyncOperation* op, std::shared_ptr<const void> keepAlive) {
  Scheduler::Get().SuspendOnAsync(state, op, std::move(keepAlive));
}

bool AwaitRoutine(RoutineState* awaiter, const Coroutine& target) {
  return Scheduler::Get().AwaitRoutine(awaiter, target);
}

}  // namespace detail

bool Coroutine::isRunning() const { return m_state && m_state->started && !m_state->ended; }
bool Coroutine::isDone() const { return m_state && m_state->ended; }
bool Coroutine::started() const { return m_state && m_state->started; }
bool Coroutine::stopped() const { return m_state && m_state->stopped; }
HostKey Coroutine::host() const { return m_state ? m_state->host : nullptr; }

using detail::Scheduler;

Coroutine CoroutineScheduler::Start(HostKey host, Coroutine routine) {
  return Scheduler::Get().Start(host, std::move(routine));
}
void CoroutineScheduler::Stop(const Coroutine& routine) { Scheduler::Get().Stop(routine.state()); }
void CoroutineScheduler::Stop(HostKey host, const Coroutine& routine) {
  if (routine.state() && routine.state()->host == host) Scheduler::Get().Stop(routine.state());
}
void CoroutineScheduler::StopAllFor(HostKey host) { Scheduler::Get().StopAllFor(host); }
void CoroutineScheduler::StopAll() { Scheduler::Get().StopAll(); }
std::size_t CoroutineScheduler::CountFor(HostKey host) { return Scheduler::Get().CountFor(host); }
std::size_t CoroutineScheduler::RunningCount() { return Scheduler::Get().RunningCount(); }
void CoroutineScheduler::RunAfterUpdate() { Scheduler::Get().RunAfterUpdate(); }
void CoroutineScheduler::RunEndOfFrame() { Scheduler::Get().RunEndOfFrame(); }
void CoroutineScheduler::Reset() { Scheduler::Get().Reset(); }

}  // namespace engine
