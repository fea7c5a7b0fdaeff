#pragma once
// Pooled one-shot timers on the routine host, counted in seconds of scaled game time or in
// frames. Each Creator call starts a new use of a pooled timer and hands out a handle to that
// use; everything tied to a use (its wake-up, its body, its end, every call through its handle)
// acts only while the use lasts, even after the pool has given the timer to a new use.
//
// Created in frame F, a timer wakes in F+1 (onAwake, then its body starts at once: onStart).
// A frames timer of n fires in F+1+n and ends (onDestroy) one frame later; a seconds timer fires
// when `time` seconds have passed after the wake-up and ends in the same step.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/Coroutine.h"

namespace ToolsByTovik::Timer {

using TimerCallBack = std::function<void()>;

class Timer {
 public:
  // An empty handle.
  Timer() = default;
  Timer(std::nullptr_t) {}  // NOLINT: empty like a null reference

  // A timer of `time` seconds; `created` is not used.
  static Timer Creator(float time, TimerCallBack created);
  // A timer of `frame` frames when `useframe`, else of `frame` seconds.
  static Timer Creator(uint16_t frame, bool useframe);

  // Add to a hook; the handle, or empty once the use has ended.
  Timer SetCallBack(TimerCallBack cb) const;
  Timer OnAwake(TimerCallBack cb) const;
  Timer OnStart(TimerCallBack cb) const;
  Timer OnDestroy(TimerCallBack cb) const;
  // Ends the use now (body stopped, onDestroy run, timer back in the pool); nothing for a use
  // that has ended. Returns empty, to be stored over the handle.
  Timer Kill() const;
  // The handle, or empty once the use has ended.
  Timer myself() const;
  // Clears the body and the four hooks of a current use.
  void Reset() const;

  // The timer's position in the pool; -1 for an empty handle.
  int id() const;
  bool enabled() const;
  void SetEnabled(bool value) const;
  // The use this handle stands for has not ended.
  bool isAlive() const;

  // A handle that is not empty (it may stand for an ended use, like a kept reference).
  explicit operator bool() const { return m_timer != nullptr; }
  friend bool operator==(const Timer& a, const Timer& b) { return a.m_timer == b.m_timer && a.m_use == b.m_use; }
  friend bool operator==(const Timer& a, std::nullptr_t) { return a.m_timer == nullptr; }

  // Number of timers ever made (the pool never shrinks).
  static int PoolSize();
  // Ends every use at once without running hooks (the routines themselves are gone when the
  // world is torn down, so their uses could never end otherwise). For tests and world resets.
  static void ResetPool();
  // ResetPool, then an empty pool as at start-up (the whole-process reset between tests).
  static void ClearPool();

  struct Data;

 private:
  Timer(Data* timer, uint32_t use) : m_timer(timer), m_use(use) {}
  Data* Current() const;
  static Timer Start(Data* timer, bool frames, float time, uint16_t frameCount);
  static Data* GetTimer();

  Data* m_timer = nullptr;
  uint32_t m_use = 0;
};

struct Timer::Data {
  std::vector<TimerCallBack> callBack, onAwake, onStart, onDestroy;
  engine::Coroutine enumerator;
  engine::Coroutine wakeUp;
  bool disposed = false;
  bool ending = false;
  int id = 0;
  bool enabled = true;
  uint32_t use = 0;
};

}  // namespace ToolsByTovik::Timer
