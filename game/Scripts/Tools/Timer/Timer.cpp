/*
 * Drives pooled timers with two coroutines per use: a wake-up that waits one frame and a body that
 * waits the seconds or frames and fires the hooks. Start numbers the use and gives that number to
 * both coroutines and to the handle, so that they can tell later whether the timer still belongs
 * to them. Kill and the bodies finish through End, which sets `disposed` last; GetTimer looks for
 * that flag to reuse the timer. ResetPool frees the whole pool without End and so without hooks.
 */
#include "Scripts/Tools/Timer/Timer.h"

#include "Scripts/Tools/IEnumeratorCenter.h"

namespace ToolsByTovik::Timer {
namespace {

std::vector<std::unique_ptr<Timer::Data>>& timerspool() {
  static std::vector<std::unique_ptr<Timer::Data>> pool;
  return pool;
}

// Timers taken out of the pool by ClearPool. They stay allocated, ended, so that a handle
// someone still keeps to one of them does nothing instead of reaching freed memory.
std::vector<std::unique_ptr<Timer::Data>>& retired() {
  static std::vector<std::unique_ptr<Timer::Data>> timers;
  return timers;
}

// Unlike the handle's Current this is also false while End runs its hooks, so a Kill called from
// an onDestroy hook does nothing.
bool Current(const Timer::Data* t, uint32_t use) { return t->use == use && !t->disposed && !t->ending; }

// Hooks run over a copy: a hook may add hooks or end the use meanwhile.
void Call(const std::vector<TimerCallBack>& hook) {
  auto copy = hook;
  for (auto& cb : copy)
    if (cb) cb();
}

void End(Timer::Data* t, uint32_t use) {
  if (!Current(t, use)) return;
  // Set before the hooks so that a nested End returns at once; `disposed` comes last, so GetTimer
  // cannot hand the timer out while its onDestroy hooks still run.
  t->ending = true;
  IEnumeratorCenter::StopCoroutineTask(t->enumerator);
  IEnumeratorCenter::StopCoroutineTask(t->wakeUp);
  auto onDestroy = std::move(t->onDestroy);
  t->onDestroy.clear();
  Call(onDestroy);
  t->enumerator = nullptr;
  t->wakeUp = nullptr;
  t->callBack.clear();
  t->onAwake.clear();
  t->onStart.clear();
  t->onDestroy.clear();
  t->ending = false;
  t->disposed = true;
}

engine::Coroutine SecondsBody(Timer::Data* t, uint32_t use, float time) {
  Call(t->onStart);
  // An onStart hook may have killed the timer, so the use is checked again after the hook and
  // after the wait. End makes the same check itself after the callbacks.
  if (!Current(t, use)) co_return;
  co_await engine::WaitForSeconds{time};
  if (!Current(t, use)) co_return;
  Call(t->callBack);
  End(t, use);
}

engine::Coroutine FramesBody(Timer::Data* t, uint32_t use, int frames) {
  Call(t->onStart);
  if (!Current(t, use)) co_return;
  // With `frames` 2 in a timer made in frame 10, the wake-up comes in 11, the callbacks run in 13
  // and End in 14. With 0 the callbacks run in the same step as onStart.
  while (frames > 0) {
    --frames;
    co_await engine::NextFrame{};
    if (!Current(t, use)) co_return;
  }
  Call(t->callBack);
  if (!Current(t, use)) co_return;
  co_await engine::NextFrame{};
  End(t, use);
}

engine::Coroutine WakeUp(Timer::Data* t, uint32_t use) {
  // The wait gives the caller time to chain hooks and SetEnabled onto the handle that Creator
  // returns.
  co_await engine::NextFrame{};
  // A use that ended before waking never starts.
  if (!Current(t, use)) co_return;
  if (!t->enabled) {
    // Switched off before waking: it never starts, but its use ends and the timer goes back to
    // the pool switched on; left waiting, it would be lost to the pool for good.
    t->enabled = true;
    End(t, use);
    co_return;
  }
  Call(t->onAwake);
  if (!Current(t, use)) co_return;
  IEnumeratorCenter::StartCoroutineTask(t->enumerator);
}

}  // namespace

Timer::Data* Timer::GetTimer() {
  auto& pool = timerspool();
  for (auto& t : pool) {
    if (t->disposed) {
      t->disposed = false;
      return t.get();
    }
  }
  auto t = std::make_unique<Data>();
  t->id = static_cast<int>(pool.size());
  pool.push_back(std::move(t));
  return pool.back().get();
}

Timer Timer::Start(Data* t, bool frames, float time, uint16_t frameCount) {
  // Raising the number first makes handles and coroutines of the previous use stale before the
  // timer is set up again.
  uint32_t use = ++t->use;
  t->enumerator = frames ? FramesBody(t, use, frameCount) : SecondsBody(t, use, time);
  t->wakeUp = WakeUp(t, use);
  IEnumeratorCenter::StartCoroutineTask(t->wakeUp);
  return Timer(t, use);
}

Timer Timer::Creator(float time, TimerCallBack) { return Start(GetTimer(), false, time, 0); }

Timer Timer::Creator(uint16_t frame, bool useframe) {
  return Start(GetTimer(), useframe, static_cast<float>(frame), frame);
}

Timer::Data* Timer::Current() const {
  if (!m_timer) return nullptr;
  if (m_timer->use != m_use || m_timer->disposed) return nullptr;
  return m_timer;
}

Timer Timer::SetCallBack(TimerCallBack cb) const {
  Data* t = Current();
  if (!t) return {};
  t->callBack.push_back(std::move(cb));
  return *this;
}
Timer Timer::OnAwake(TimerCallBack cb) const {
  Data* t = Current();
  if (!t) return {};
  t->onAwake.push_back(std::move(cb));
  return *this;
}
Timer Timer::OnStart(TimerCallBack cb) const {
  Data* t = Current();
  if (!t) return {};
  t->onStart.push_back(std::move(cb));
  return *this;
}
Timer Timer::OnDestroy(TimerCallBack cb) const {
  Data* t = Current();
  if (!t) return {};
  t->onDestroy.push_back(std::move(cb));
  return *this;
}

Timer Timer::Kill() const {
  if (m_timer) End(m_timer, m_use);
  return {};
}

Timer Timer::myself() const { return Current() ? *this : Timer(); }

void Timer::Reset() const {
  Data* t = Current();
  if (!t || t->ending) return;
  IEnumeratorCenter::StopCoroutineTask(t->enumerator);
  t->enumerator = nullptr;
  t->callBack.clear();
  t->onAwake.clear();
  t->onStart.clear();
  t->onDestroy.clear();
}

int Timer::id() const { return m_timer ? m_timer->id : -1; }
bool Timer::enabled() const { return m_timer && m_timer->enabled; }
// WakeUp is the one place that acts on the switch, so switching off a timer that has already woken
// does not stop it.
void Timer::SetEnabled(bool value) const {
  if (Data* t = Current()) t->enabled = value;
}
bool Timer::isAlive() const { return Current() != nullptr && !m_timer->ending; }

int Timer::PoolSize() { return static_cast<int>(timerspool().size()); }

void Timer::ResetPool() {
  for (auto& t : timerspool()) {
    IEnumeratorCenter::StopCoroutineTask(t->enumerator);
    IEnumeratorCenter::StopCoroutineTask(t->wakeUp);
    // The new number cuts off kept handles and leftover coroutine steps alike, because both carry
    // the old one.
    ++t->use;
    t->enumerator = nullptr;
    t->wakeUp = nullptr;
    t->callBack.clear();
    t->onAwake.clear();
    t->onStart.clear();
    t->onDestroy.clear();
    t->ending = false;
    t->enabled = true;
    t->disposed = true;
  }
}

void Timer::ClearPool() {
  ResetPool();
  auto& pool = timerspool();
  for (auto& t : pool) retired().push_back(std::move(t));
  pool.clear();
}

}  // namespace ToolsByTovik::Timer
