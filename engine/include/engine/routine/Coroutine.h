#pragma once
// Frame-stepped routines as C++20 coroutines.
//
//   engine::Coroutine Blink(SpriteRenderer* r) {
//     for (int i = 0; i < 3; ++i) {
//       r->SetEnabled(!r->enabled());
//       co_await engine::WaitForSeconds{0.2f};
//     }
//   }
//   behaviour->StartCoroutine(Blink(renderer));
//
// A function returning `Coroutine` does nothing until it is started on a host (a behaviour,
// or any opaque key) through CoroutineScheduler::Start; the first step, up to the first
// `co_await` that suspends, runs inside that call. The scheduler then resumes it in the frame
// loop's routine phases:
//   - after the every-frame hooks: NextFrame, WaitForSeconds, WaitForSecondsRealtime,
//     WaitUntil/WaitWhile, awaited AsyncOperations;
//   - at the end of the frame: WaitForEndOfFrame.
// NextFrame, WaitForSeconds and WaitForSecondsRealtime never resume in the frame they were
// awaited in. A routine that awaits three NextFrame in frame F resumes in F+1, F+2, F+3.
// WaitForSeconds{s} resumes in the first later frame whose scaled Time::time() has reached
// the start time plus s, so a time scale of 0 holds it. WaitUntil is tested when awaited and
// then in every routine phase after the update.
//
// `co_await other` where `other` is a Coroutine:
//   - not started yet: it runs nested, as part of this routine (same host; stopping this
//     routine stops it), its first step at once; this routine continues in the same step
//     the nested one ends in;
//   - already started elsewhere: this routine waits until that one ends (finished or stopped).
// `co_await op` on an AsyncOperation (reference, pointer or shared_ptr; the shared_ptr form
// keeps the operation alive) continues at once when it is done, else in the first routine
// phase that finds it done.
//
// Stopping (by handle, or every routine of a host) ends the routine: its coroutine frame is
// destroyed, so the destructors of its locals run. Stopping is safe from anywhere, including
// from inside the routine itself or from another routine; a routine that is executing when it
// is stopped runs on until its next `co_await` and is destroyed there. A routine whose body
// throws logs the exception and ends.
//
// Lambdas used as routines must not capture by reference what dies before the routine, and
// the lambda object itself must outlive it (prefer member functions or free functions taking
// their inputs by value).
#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/routine/AsyncOperation.h"

namespace engine {

// Identifies the owner of a routine; the kernel uses the behaviour's address. nullptr is a
// valid host for routines owned by nobody.
using HostKey = const void*;

struct NextFrame {};
struct WaitForSeconds {
  float seconds = 0.0f;
};
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
};
struct WaitForEndOfFrame {};
struct WaitUntil {
  std::function<bool()> predicate;
};
struct WaitWhile {
  std::function<bool()> predicate;
};

class Coroutine;

namespace detail {

struct RoutineState;
class RoutinePromise;

enum class WaitKind : std::uint8_t {
  NextFrame,
  Seconds,
  Realtime,
  EndOfFrame,
  Until,
  While,
  Async,
  Signal,  // woken by the end of an awaited routine
};

// Registers the routine's current suspension with the scheduler. Called from awaiters only.
void SuspendOn(RoutineState* state, WaitKind kind, double amount);
void SuspendOnPredicate(RoutineState* state, WaitKind kind, std::function<bool()> predicate);
void SuspendOnAsync(RoutineState* state, const AsyncOperation* op, std::shared_ptr<const void> keepAlive);
// Returns true when `awaiter` stays suspended, false when it continues at once.
bool AwaitRoutine(RoutineState* awaiter, const Coroutine& target);
std::shared_ptr<RoutineState> MakeState(std::coroutine_handle<> handle);
void RecordException(RoutineState* state, std::exception_ptr error);

}  // namespace detail

// Handle of one routine. Copies refer to the same routine; an empty handle refers to none.
class Coroutine {
 public:
  using promise_type = detail::RoutinePromise;

  Coroutine() = default;
  Coroutine(std::nullptr_t) {}  // NOLINT: empty handle, like a null reference

  explicit operator bool() const { return m_state != nullptr; }
  // Started and not yet ended.
  bool isRunning() const;
  // Ended: ran to its end or was stopped.
  bool isDone() const;
  bool started() const;
  // True when it ended by being stopped (also when its host went away).
  bool stopped() const;
  HostKey host() const;

  friend bool operator==(const Coroutine& a, const Coroutine& b) { return a.m_state == b.m_state; }
  friend bool operator==(const Coroutine& a, std::nullptr_t) { return a.m_state == nullptr; }

  const std::shared_ptr<detail::RoutineState>& state() const { return m_state; }

 private:
  friend class detail::RoutinePromise;
  explicit Coroutine(std::shared_ptr<detail::RoutineState> state) : m_state(std::move(state)) {}
  std::shared_ptr<detail::RoutineState> m_state;
};

namespace detail {

struct WaitAwaiter {
  WaitKind kind;
  double amount;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    SuspendOn(h.promise().state(), kind, amount);
  }
  void await_resume() const noexcept {}
};

struct PredicateAwaiter {
  WaitKind kind;
  std::function<bool()> predicate;
  bool await_ready() const {
    if (!predicate) return true;
    return kind == WaitKind::Until ? predicate() : !predicate();
  }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    SuspendOnPredicate(h.promise().state(), kind, std::move(predicate));
  }
  void await_resume() const noexcept {}
};

struct AsyncAwaiter {
  const AsyncOperation* op;
  std::shared_ptr<const void> keepAlive;
  bool await_ready() const { return op == nullptr || op->isDone(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    SuspendOnAsync(h.promise().state(), op, std::move(keepAlive));
  }
  void await_resume() const noexcept {}
};

struct RoutineAwaiter {
  Coroutine target;
  bool await_ready() const { return !target || target.isDone(); }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    return AwaitRoutine(h.promise().state(), target);
  }
  void await_resume() const noexcept {}
};

class RoutinePromise {
 public:
  Coroutine get_return_object() {
    auto state = MakeState(std::coroutine_handle<RoutinePromise>::from_promise(*this));
    m_state = state.get();
    return Coroutine(std::move(state));
  }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { RecordException(m_state, std::current_exception()); }

  WaitAwaiter await_transform(NextFrame) { return {WaitKind::NextFrame, 0.0}; }
  WaitAwaiter await_transform(WaitForSeconds w) { return {WaitKind::Seconds, w.seconds}; }
  WaitAwaiter await_transform(WaitForSecondsRealtime w) { return {WaitKind::Realtime, w.seconds}; }
  WaitAwaiter await_transform(WaitForEndOfFrame) { return {WaitKind::EndOfFrame, 0.0}; }
  PredicateAwaiter await_transform(WaitUntil w) { return {WaitKind::Until, std::move(w.predicate)}; }
  PredicateAwaiter await_transform(WaitWhile w) { return {WaitKind::While, std::move(w.predicate)}; }
  RoutineAwaiter await_transform(Coroutine c) { return {std::move(c)}; }
  AsyncAwaiter await_transform(const AsyncOperation& op) { return {&op, nullptr}; }
  AsyncAwaiter await_transform(const AsyncOperation* op) { return {op, nullptr}; }
  template <class T>
    requires std::derived_from<T, AsyncOperation>
  AsyncAwaiter await_transform(std::shared_ptr<T> op) {
    const AsyncOperation* raw = op.get();
    return {raw, std::shared_ptr<const void>(std::move(op))};
  }

  RoutineState* state() const { return m_state; }

 private:
  RoutineState* m_state = nullptr;
};

}  // namespace detail

// The routine scheduler. One per process; everything runs on the main thread.
class CoroutineScheduler {
 public:
  // Starts `routine` on `host` and runs its first step before returning. Returns the same
  // handle (empty when `routine` is empty). A routine that was already started is not
  // started again (logged) and its handle is returned unchanged.
  static Coroutine Start(HostKey host, Coroutine routine);

  // Stops the routine. Ignored for empty, ended or never started handles.
  static void Stop(const Coroutine& routine);
  // Stops the routine only if it runs on `host` (a behaviour's StopCoroutine).
  static void Stop(HostKey host, const Coroutine& routine);
  // Stops every routine started on `host`, in start order. The kernel calls this when the
  // host is destroyed or its object deactivated.
  static void StopAllFor(HostKey host);
  static void StopAll();

  // Routines started on `host` that have not ended (nested ones not counted).
  static std::size_t CountFor(HostKey host);
  static std::size_t RunningCount();

  // Frame loop phases. RunAfterUpdate runs after the every-frame hooks, RunEndOfFrame after
  // rendering. Calls made from inside a routine are ignored.
  static void RunAfterUpdate();
  static void RunEndOfFrame();

  // Stops everything and forgets all waits (tests).
  static void Reset();
};

}  // namespace engine
