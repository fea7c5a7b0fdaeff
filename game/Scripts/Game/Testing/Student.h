#pragma once
// A pupil of the classroom test. Every 2.5 s a normal pupil misbehaves with chance 1/4 (cheats,
// pulls a face or sticks out its tongue) and then arms no tick until an animation of it ends. A
// tap calls the teacher in: a misbehaving pupil is caught ("ganga", its caught sound, the
// teacher angry until "ganga" ends), a well-behaved one shows a question mark ("wenhao"). Taps
// while a reaction plays are ignored. The very first misbehaviour on a device shows the hint
// "tip" over the pupil (the preference "tipsShowed").
//
// A pupil keeps one tick at a time: arming a tick cancels the pending one, and the tick is
// cancelled when the pupil goes.
#include <array>
#include <string>

#include "Scripts/Tools/Timer/Timer.h"
#include "Scripts/Tools/UI/MyButton_Game.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Rindle::Game {

class Student : public engine::Behaviour {
 public:
  engine::Ref<engine::ArmatureComponent> armature;
  bool isTrouble = false;
  std::array<std::string, 3> troubleStateNames{"zuobi", "guilian", "tushe"};
  engine::Ref<ToolsByTovik::MyCustomUI::MyButton_Game> button;
  engine::Ref<engine::GameObject> tip;
  ToolsByTovik::Timer::Timer timer;

  static inline bool tipsShowed = false;
  static constexpr const char* TipsKey = "tipsShowed";
  static constexpr float TickSeconds = 2.5f;

  void RandomState();
  void NormalState();
  void MakeTrouble();
  void Tips();
  void OnClick();
  // The caught sound of a pupil template ("小狗被抓" for "jiao_g1", …), "" for other names.
  static std::string CaughtSound(std::string objectName);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnComplete(const std::string& animation);
  int m_completeListener = 0;
};

}  // namespace Rindle::Game
