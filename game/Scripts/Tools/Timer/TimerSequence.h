#pragma once
// A list of timers meant to play one after the other; nothing plays it yet. Adding a timer
// switches it off, so a timer added before it wakes never starts: it ends at its wake-up and
// goes back to the pool.
#include <memory>

#include "Scripts/Tools/MyLinkedList.h"
#include "Scripts/Tools/Timer/Timer.h"

namespace ToolsByTovik::Timer {

class TimerSequence {
 public:
  static std::unique_ptr<TimerSequence> Create() { return std::make_unique<TimerSequence>(); }
  void Add(const Timer& timer) {
    timer.SetEnabled(false);
    timerLinklist.Add(timer);
  }

  MyLinkedList<Timer> timerLinklist;
};

}  // namespace ToolsByTovik::Timer
