#pragma once
// A wall clock: its hands ("Hour", "Minute") show the device's local time, its pendulum swings,
// and released after a touch it speaks the time it shows, in Chinese or English.
//
// The clock shows the current time from its set-up and steps a minute at each minute of the
// device's clock. English speaks the 12-hour time with "am" before noon and "pm" from noon on
// (midnight is 12 am, noon 12 pm).
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "engine/routine/Coroutine.h"
#include "engine/tween/Tween.h"

namespace Rindle::Component {

class ClockComponent : public BaseComponent, public IDragKind {
 public:
  std::vector<std::string> names;
  engine::Coroutine _GiveNowTime;
  engine::Ref<engine::Transform> hour, minute, pendulum;
  std::time_t nowTime = 0;
  engine::Tween tweener;
  ToolsByTovik::Timer::Timer timer;

  void Init() override;
  void Dispose(bool des) override;
  void Reset() override;
  void TouchUp() override;

  // The shown time moves on by a minute; the next step is scheduled a minute later.
  void AddMinute();
  // Speaks `time`'s time of day.
  void PlayClockSound(engine::Transform* transform, std::time_t time);
  // The spoken sequence for a time of day, in the system language.
  static std::vector<std::string> Split(int hours, int minutes);
  static std::vector<std::string> SplitCN(int n);
  static std::vector<std::string> SplitEn(int n);
  // Plays `names` one after the other.
  engine::Coroutine GiveNowTime();

  // The device clock (tests replace it).
  static inline std::function<std::time_t()> LocalNow = [] { return std::time(nullptr); };
  static std::tm LocalTime(std::time_t t);

 private:
  void ShowTime();
  void ScheduleNextMinute(float seconds);
};

}  // namespace Rindle::Component
