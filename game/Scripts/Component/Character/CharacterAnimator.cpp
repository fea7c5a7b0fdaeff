/*
 * Drives a character's armature and limb transforms and keeps a note of the current and previous
 * state. Named animations go through PlayArmature and ChangeState, while sitting and raised hands
 * are rotation tweens on the limbs. ActionMove widens the stored swing angles; SettleStep, run
 * each frame by a routine started in Init, shrinks them and writes them to the limbs. When eating
 * or smiling completes, the armature listener returns to Default, which also straightens legs and
 * arms. Limb handles are tested before use, so a template may lack a limb.
 */
#include "Scripts/Component/Character/CharacterAnimator.h"

#include <algorithm>

#include "Scripts/Manager/VTouch.h"
#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Component::Character {

using Model::HumanState;

namespace {
constexpr float kTurnTime = 0.3f;

// Runs outside the animator's lifetime guard: each step first asks whether the animator lives.
engine::Coroutine Settle(CharacterAnimator* self, std::weak_ptr<bool> alive) {
  for (;;) {
    // lock() fails once m_alive has gone with the animator, so self is not touched after that.
    if (!alive.lock()) co_return;
    self->SettleStep();
    co_await engine::NextFrame{};
  }
}
}  // namespace

CharacterAnimator::CharacterAnimator(engine::Transform* root, engine::Transform* leftLeg, engine::Transform* rightLeg,
                                     engine::Transform* leftArm, engine::Transform* rightArm)
    : transform(root), LeftLeg(leftLeg), RightLeg(rightLeg), LeftArm(leftArm), RightArm(rightArm) {
  speed = 4;
  // Runs this class's own Init and Timer even for a derived animator, since virtual calls in a
  // constructor do not reach overrides.
  Init();
}

CharacterAnimator::~CharacterAnimator() {
  *m_alive = false;
  if (timer) ToolsByTovik::IEnumeratorCenter::StopCoroutineTask(timer);
  if (uac && m_completeListener) uac->RemoveDBEventListener(engine::EventObject::COMPLETE, m_completeListener);
}

// Scales with frame time: a frame of 0.02 seconds gives 1.4 degrees.
float CharacterAnimator::Opposite() { return engine::Time::deltaTime() * 70.0f; }

void CharacterAnimator::Init() {
  if (engine::Transform* root = transform.get())
    if (engine::Transform* arm = root->Find("Armature"))
      uac = engine::Ref<engine::ArmatureComponent>(arm->gameObject()->GetComponent<engine::ArmatureComponent>());
  m_LastInfo = AnimationInfo{};
  m_CurrentInfo = AnimationInfo{};
  if (engine::ArmatureComponent* a = uac.get()) {
    std::weak_ptr<bool> alive = m_alive;
    // The id is kept for the destructor, which removes this listener because it holds a raw this.
    m_completeListener =
        a->AddDBEventListener(engine::EventObject::COMPLETE, [this, alive](const std::string&, const engine::EventObject& e) {
          if (!alive.lock()) return;
          const std::string& done = e.animationState.name;
          // A completion that arrives for an animation already replaced leaves the current state
          // alone.
          if (done == m_CurrentInfo.animationName) m_CurrentInfo.animationState = AnimationState::IsCompleted;
          // Eating and smiling end in the default animation.
          if (done == CHI || done == XIAO) Default(-1);
        });
  }
  timer = ToolsByTovik::IEnumeratorCenter::StartCoroutineTask(Timer());
}

engine::Coroutine CharacterAnimator::Timer() { return Settle(this, m_alive); }

void CharacterAnimator::SettleStep() {
  // With both swings settled no rotation is written, which leaves the limbs to the sit and hand
  // tweens.
  if (leftangles >= 0 && rightangles <= 0) return;
  const float step = Opposite();
  if (leftangles < 0) leftangles += step;
  if (rightangles > 0) rightangles -= step;
  if (downangles < 0) downangles += step;
  const auto l = engine::Quaternion::Euler(0, 0, leftangles);
  const auto r = engine::Quaternion::Euler(0, 0, rightangles);
  if (auto* t = LeftArm.get()) t->SetRotation(l);
  if (auto* t = LeftLeg.get()) t->SetRotation(l);
  if (auto* t = RightArm.get()) t->SetRotation(r);
  if (auto* t = RightLeg.get()) t->SetRotation(r);
}

void CharacterAnimator::Dispose(bool) {
  if (timer) ToolsByTovik::IEnumeratorCenter::StopCoroutineTask(timer);
  // Cleared so that the destructor does not stop the same routine again.
  timer = nullptr;
}

void CharacterAnimator::PlayArmature(const char* name, int playTimes) {
  if (engine::ArmatureComponent* a = uac.get()) a->animation().Play(name, playTimes);
}

void CharacterAnimator::Eat(int playTimes) {
  PlayArmature(CHI, playTimes);
  ChangeState(CHI, playTimes, HumanState::Default);
}

void CharacterAnimator::Default(int playTimes) {
  PlayArmature(MOREN, playTimes);
  ChangeState(MOREN, playTimes, HumanState::Default);
  // Straightens the legs and lowers both arms too, so Default also ends sitting and a raised hand.
  SitUp();
}

void CharacterAnimator::Happy(int playTimes) {
  PlayArmature(XIAO, playTimes);
  ChangeState(XIAO, playTimes, HumanState::Default);
}

void CharacterAnimator::Sleep(int playTimes) {
  PlayArmature(SHUIJIAO, playTimes);
  ChangeState(SHUIJIAO, playTimes, HumanState::Sleep);
}

void CharacterAnimator::ChangeState(const std::string& name, int playTimes, HumanState humanState) {
  m_LastInfo.animationName = m_CurrentInfo.animationName;
  m_LastInfo.playTimes = m_CurrentInfo.playTimes;
  m_LastInfo.humanState = m_CurrentInfo.humanState;
  // The outgoing state is noted as completed even if it was cut short.
  m_LastInfo.animationState = AnimationState::IsCompleted;
  m_CurrentInfo.animationName = name;
  m_CurrentInfo.playTimes = playTimes;
  m_CurrentInfo.humanState = humanState;
  m_CurrentInfo.animationState = AnimationState::IsPlaying;
}

void CharacterAnimator::ActionMove(Manager::VTouchInfo* info) {
  if (!info || !info->touch) return;
  const engine::Vector2 d = info->touch->deltaPosition;
  const float s = speed;
  // From rest at speed 4, a move of (3, -5) gives a = -20 and x = -12, so downangles and
  // leftangles become -20 and rightangles 20. A move of (3, -2) gives -8, too small to count, so
  // only the left side swings, to -12.
  const float a = s * d.y < -10.0f ? s * d.y : 0.0f;
  downangles = std::clamp(std::min(downangles, a), -35.0f, 0.0f);
  const float x = -s * d.x;
  leftangles = std::min(leftangles, std::min(std::clamp(x, -35.0f, 0.0f), downangles));
  rightangles = std::max(rightangles, std::max(std::clamp(x, 0.0f, 35.0f), -downangles));
}

void CharacterAnimator::SitDown() {
  left.Kill();
  right.Kill();
  if (auto* t = LeftLeg.get()) left = engine::DORotate(t, {0, 0, -25}, kTurnTime);
  if (auto* t = RightLeg.get()) right = engine::DORotate(t, {0, 0, 25}, kTurnTime);
  // Drops the swing left from a drag; otherwise SettleStep would write over the leg tweens.
  leftangles = 0;
  rightangles = 0;
  // The name serves the record only: nothing is played on the armature for sitting.
  ChangeState("SitDown", 0, HumanState::Sit);
}

void CharacterAnimator::SitUp() {
  left.Kill();
  right.Kill();
  RaiseHand(false, false);
  RaiseHand(true, false);
  if (auto* t = LeftLeg.get()) left = engine::DORotate(t, {0, 0, 0}, kTurnTime);
  if (auto* t = RightLeg.get()) right = engine::DORotate(t, {0, 0, 0}, kTurnTime);
  ChangeState(MOREN, -1, HumanState::Default);
}

void CharacterAnimator::RaiseHand(bool isLeft, bool raise) {
  if (isLeft) {
    armr.Kill();
    if (auto* t = LeftArm.get()) armr = engine::DORotate(t, {0, 0, raise ? -60.0f : 0.0f}, kTurnTime);
  } else {
    arml.Kill();
    if (auto* t = RightArm.get()) arml = engine::DORotate(t, {0, 0, raise ? 60.0f : 0.0f}, kTurnTime);
  }
}

void CharacterAnimator::Play(HumanState humanState) {
  switch (humanState) {
    case HumanState::Default: Default(-1); break;
    case HumanState::Sit: SitDown(); break;
    case HumanState::Sleep: Sleep(-1); break;
  }
}

}  // namespace Rindle::Component::Character
