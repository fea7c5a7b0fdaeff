#pragma once
// The teacher of the classroom test (a rabbit). Called by a tapped pupil it walks in from one of
// two sides (away place "point2" → watching place "point1", or "point4" → "point3"), looks, and
// walks out again 0.4 s after arriving, or, angry, once the caught pupil's embarrassment is over.
// A teacher called back while it is still walking (in or out) keeps the side of its visit; it is
// away again when the walk out has finished. It also runs the test's 30 s (the bar
// "Canvas/UIProgressBar"), after which the victory effect plays and the game leaves as through
// Back ("Canvas/Button").
//
// Nothing of it outlives it: its walks, its pending leave, the test timer and its listener on
// the loading manager end when it is destroyed, and the scene being left ends the test timer and
// the victory effect.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "Scripts/View/UIProgressBar.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Coroutine.h"
#include "engine/tween/Tween.h"

namespace Rindle::Game {

class Teacher : public engine::Behaviour {
 public:
  engine::Ref<engine::ArmatureComponent> armature;
  std::vector<engine::Ref<engine::Transform>> points;
  engine::Tween leaveTween;
  ToolsByTovik::Timer::Timer timer;
  engine::Coroutine ieOver;
  bool isCompleted = true;
  int random = 0;
  Manager::EffectManager::Info info;
  bool isLeave = false;
  std::shared_ptr<engine::Sprite> tips;
  engine::Ref<View::UIProgressBar> progressBar;

  static constexpr float TestSeconds = 30.0f;
  static constexpr float WalkSeconds = 0.5f;
  static constexpr float LookSeconds = 0.4f;
  static constexpr const char* HintSprite = "Atlas/Hint";

  static Teacher* Ins() { return s_ins.get(); }

  void ObservingStudents(bool angry);
  void Leave();
  void GameOver();
  void ToScene();
  void LeaveScene(std::string left, std::string entered);
  engine::Coroutine IEOver();
  // Seconds of the test so far.
  float Elapsed() const { return m_elapsed; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Transform* Point(int n) const;
  void Arrived(bool angry);
  static inline engine::Ref<Teacher> s_ins;
  engine::Tween m_walkIn;
  float m_elapsed = 0;
  bool m_backPressed = false;
};

}  // namespace Rindle::Game
