#pragma once
// Animates one character: plays its named armature animations ("moren" default, "chi" eating,
// "xiao" smiling, "shuijiao" sleeping) on the armature of the child "Armature", records the
// current and previous animation state, swings the limbs while the character is dragged (the
// settling routine on the shared routine host brings them back at 70 degrees a second), bends
// the legs to sit and turns an arm up or down.
//
// Owned by its character; the transforms are the character's and may die with it, so they are
// held as handles. Play counts go to the armature unchanged (-1 its own count, 0 endless).
#include <memory>
#include <string>

#include "Scripts/Component/Character/AnimationInfo.h"
#include "Scripts/Core/INuboWorld.h"
#include "Scripts/Model/HumanState.h"
#include "engine/core/Ref.h"
#include "engine/routine/Coroutine.h"
#include "engine/tween/Tween.h"

namespace engine {
class ArmatureComponent;
class Transform;
}  // namespace engine
namespace Rindle::Manager {
class VTouchInfo;
}

namespace Rindle::Component::Character {

class CharacterAnimator : public INuboWorld {
 public:
  CharacterAnimator(engine::Transform* root, engine::Transform* leftLeg, engine::Transform* rightLeg,
                    engine::Transform* leftArm, engine::Transform* rightArm);
  ~CharacterAnimator() override;
  CharacterAnimator(const CharacterAnimator&) = delete;
  CharacterAnimator& operator=(const CharacterAnimator&) = delete;

  engine::Ref<engine::ArmatureComponent> uac;
  engine::Ref<engine::Transform> transform;
  engine::Ref<engine::Transform> LeftLeg, RightLeg, LeftArm, RightArm;
  float speed = 4;
  engine::Coroutine timer;
  float leftangles = 0, rightangles = 0, downangles = 0;
  engine::Tween left, right;
  // armr holds the left arm's tween, arml the right arm's.
  engine::Tween arml, armr;

  AnimationInfo& CurrentInfo() { return m_CurrentInfo; }
  AnimationInfo& LastInfo() { return m_LastInfo; }

  // Degrees the settling routine turns back per frame.
  virtual float Opposite();
  void Init() override;
  virtual engine::Coroutine Timer();
  void Dispose(bool disposing) override;
  virtual void Dispose() {}
  virtual void Eat(int playTimes);
  virtual void Default(int playTimes);
  virtual void Happy(int playTimes);
  virtual void Sleep(int playTimes);
  virtual void ChangeState(const std::string& name, int playTimes, Model::HumanState humanState);
  virtual void ActionMove(Manager::VTouchInfo* info);
  virtual void SitDown();
  virtual void SitUp();
  virtual void Play(Model::HumanState humanState);
  void RaiseHand(bool isLeft, bool raise);

  // One step of the settling routine (the routine runs it once a frame).
  void SettleStep();

  static constexpr const char* MOREN = "moren";
  static constexpr const char* CHI = "chi";
  static constexpr const char* XIAO = "xiao";
  static constexpr const char* SHUIJIAO = "shuijiao";

 private:
  void PlayArmature(const char* name, int playTimes);

  AnimationInfo m_CurrentInfo, m_LastInfo;
  int m_completeListener = 0;
  // Cleared when the animator dies so that late armature events and routine steps do nothing.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace Rindle::Component::Character
