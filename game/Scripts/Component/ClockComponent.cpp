/*
 * Keeps a clock's hands on the local time and speaks that time when the clock is released. Init
 * reads the device clock once; from then on AddMinute advances nowTime, redraws the hands and arms
 * the next timer. Release turns nowTime into a list of sound names, which the GiveNowTime
 * coroutine plays in turn. The timer and the coroutine hold the clock through a Ref and check it
 * before use, because either may run on after the clock is gone.
 */
#include "Scripts/Component/ClockComponent.h"

#include <cmath>

#include "Scripts/Manager/SoundItem.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Component {

using ToolsByTovik::IEnumeratorCenter;

std::tm ClockComponent::LocalTime(std::time_t t) {
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

// ---- words ------------------------------------------------------------------------------------

std::vector<std::string> ClockComponent::SplitCN(int n) {
  std::vector<std::string> out;
  // Tens are spoken as a digit followed by ten, with the digit left out below 20: 15 gives sd_10,
  // sd_5 and 25 gives sd_2, sd_10, sd_5.
  if (n >= 10) {
    if (n >= 20) out.push_back("sd_" + std::to_string(n / 10));
    out.push_back("sd_10");
  }
  if (n % 10 != 0) out.push_back("sd_" + std::to_string(n % 10));
  return out;
}

std::vector<std::string> ClockComponent::SplitEn(int n) {
  // From 20 on the number splits into tens and units, so 47 gives en_sd_40 and en_sd_7; smaller
  // numbers have a single word of their own.
  if (n >= 20) return {"en_sd_" + std::to_string(n / 10 * 10), "en_sd_" + std::to_string(n % 10)};
  return {"en_sd_" + std::to_string(n)};
}

std::vector<std::string> ClockComponent::Split(int hours, int minutes) {
  std::vector<std::string> out;
  auto append = [&out](std::vector<std::string> part) { out.insert(out.end(), part.begin(), part.end()); };
  if (ToolsByTovik::MyTools::IsChinese()) {
    out.push_back("sd_time");
    append(SplitCN(hours));
    out.push_back("sd_dian");
    append(SplitCN(minutes));
    out.push_back("sd_fen");
    return out;
  }
  out.push_back("en_sd_now");
  out.push_back(hours >= 12 ? "en_sd_pm" : "en_sd_am");
  // Hours 0 and 12 both become 12, and 15 becomes 3, so 15:25 is spoken as now, pm, 3, 20, 5.
  const int twelve = hours % 12 == 0 ? 12 : hours % 12;
  append(SplitEn(twelve));
  append(SplitEn(minutes));
  return out;
}

// ---- set-up and time --------------------------------------------------------------------------

void ClockComponent::Init() {
  BaseComponent::Init();
  DragDrop::Install();
  hour = engine::Ref<engine::Transform>(transform()->Find("Hour"));
  minute = engine::Ref<engine::Transform>(transform()->Find("Minute"));
  pendulum = engine::Ref<engine::Transform>(transform()->Find("Pendulum"));
  nowTime = LocalNow();
  if (engine::Application::isPlaying()) {
    Manager::SoundManager::Instance()->Created(transform(), "en_sd_0");
    ShowTime();
    // The hands move when the device's minute changes, not a minute after the set-up.
    ScheduleNextMinute(static_cast<float>(60 - LocalTime(nowTime).tm_sec));
  }
  if (engine::Transform* p = pendulum.get()) {
    // The swing starts at one end, 15 degrees, and the endless yoyo runs to -15 and back, one
    // second each way.
    p->SetLocalEulerAngles({0, 0, 15});
    tweener = engine::DOLocalRotate(p, {0, 0, -15}, 1.0f).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::InOutSine);
  }
}

// Angles grow counter-clockwise, so the clockwise turn is subtracted from 360. At 15:30 the hour
// hand stands at 3.5 of 12 hours, 105 degrees clockwise, hence 255; the minute hand stands at 180.
void ClockComponent::ShowTime() {
  const std::tm t = LocalTime(nowTime);
  const float hours = static_cast<float>(t.tm_hour) + static_cast<float>(t.tm_min) / 60.0f;
  if (engine::Transform* h = hour.get()) h->SetEulerAngles({0, 0, 360.0f - std::fmod(hours, 12.0f) / 12.0f * 360.0f});
  if (engine::Transform* m = minute.get()) m->SetEulerAngles({0, 0, 360.0f - 6.0f * static_cast<float>(t.tm_min)});
}

void ClockComponent::ScheduleNextMinute(float seconds) {
  engine::Ref<ClockComponent> self(this);
  timer = ToolsByTovik::Timer::Timer::Creator(seconds, nullptr).SetCallBack([self] {
    if (ClockComponent* me = self.get()) me->AddMinute();
  });
}

void ClockComponent::AddMinute() {
  nowTime += 60;
  ShowTime();
  ScheduleNextMinute(60.0f);
}

// ---- speaking ---------------------------------------------------------------------------------

void ClockComponent::TouchUp() {
  DragDrop::Base_TouchUp(*this);
  PlayClockSound(transform(), nowTime);
}

void ClockComponent::PlayClockSound(engine::Transform*, std::time_t time) {
  // A sequence still running is stopped first, so that two releases in quick succession do not
  // speak over each other.
  IEnumeratorCenter::StopCoroutineTask(_GiveNowTime);
  const std::tm t = LocalTime(time);
  names = Split(t.tm_hour, t.tm_min);
  _GiveNowTime = IEnumeratorCenter::StartCoroutineTask(GiveNowTime());
}

engine::Coroutine ClockComponent::GiveNowTime() {
  // The words of this sequence; a later release starts a sequence of its own.
  const std::vector<std::string> words = names;
  engine::Ref<ClockComponent> self(this);
  // The flag is shared with the sound's completion callback, which can fire after this coroutine
  // has ended and so must not point into its frame.
  auto playing = std::make_shared<bool>(false);
  size_t index = 0;
  while (index < words.size()) {
    // Looked up anew on each pass, since the clock may have been destroyed during the wait for the
    // next frame.
    ClockComponent* me = self.get();
    if (!me) co_return;
    if (!*playing) {
      *playing = true;
      auto item = Manager::SoundManager::Instance()->Play(me->transform(), words[index]);
      if (item) {
        if (engine::AudioSource* source = item->Source()) source->SetMinDistance(3);
        item->onCompleted = [playing] { *playing = false; };
      }
      ++index;
      // Nothing follows the last word, so the sequence ends without waiting for it to finish.
      if (index >= words.size()) co_return;
    }
    co_await engine::NextFrame{};
  }
}

void ClockComponent::Dispose(bool des) {
  // Timer and swing are stopped before the shared disposal, so neither goes on driving a clock
  // that is being put away.
  timer.Kill();
  tweener.Kill();
  DragDrop::Base_Dispose(*this, des);
}

void ClockComponent::Reset() {
  BaseComponent::Reset();
  // A clock with two or more children is taken as already built and left alone.
  if (transform()->childCount() > 1) return;
  for (const char* hand : {"Hour", "Minute"}) {
    engine::GameObject* go = engine::GameObject::Create(hand);
    go->transform()->SetParent(transform(), false);
  }
}

}  // namespace Rindle::Component
