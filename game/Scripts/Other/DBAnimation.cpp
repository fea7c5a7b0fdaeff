/*
 * Wraps an object's armature so that callers can drive it without checking whether it still
 * exists. Wire finds the armature and passes its two end events on to onCompleted and
 * loopCompleted; the other methods go through m_UAC and do nothing when it is empty. Calls made
 * before Wire therefore have no effect.
 */
#include "Scripts/Other/DBAnimation.h"

#include "engine/animation/ArmatureComponent.h"
#include "engine/core/GameObject.h"

namespace Rindle::Other {

DBAnimation::DBAnimation(Component::BaseComponent* bct) : m_Bct(bct) {}

void DBAnimation::Wire() {
  Component::BaseComponent* cpt = m_Bct.get();
  if (!cpt) return;
  m_UAC = engine::Ref<engine::ArmatureComponent>(cpt->gameObject()->GetComponent<engine::ArmatureComponent>());
  if (engine::ArmatureComponent* uac = m_UAC.get()) {
    // The runtime's listeners stay with the armature, which goes with the object; they reach
    // the wrapper only while it lives.
    std::weak_ptr<Prop> weak = weak_from_this();
    // The weak pointer can only be taken once a shared pointer owns this object, which is why the
    // listeners are added in Wire and not in the constructor.
    uac->AddDBEventListener(engine::EventObject::COMPLETE, [weak, this](const std::string&, const engine::EventObject& e) {
      if (weak.lock()) onCompleted.Invoke(e);
    });
    uac->AddDBEventListener(engine::EventObject::LOOP_COMPLETE,
                            [weak, this](const std::string&, const engine::EventObject& e) {
                              if (weak.lock()) loopCompleted.Invoke(e);
                            });
  }
  DisposeOnDestroy(cpt);
}

void DBAnimation::Play(const std::string& animationName, int playTimes) {
  if (auto* uac = m_UAC.get()) uac->animation().Play(animationName, playTimes);
}

void DBAnimation::GoToTime(const std::string& animationName, float time) {
  if (auto* uac = m_UAC.get()) uac->animation().GotoAndStopByTime(animationName, time);
}

void DBAnimation::GoToFrame(const std::string& animationName, unsigned frame) {
  if (auto* uac = m_UAC.get()) uac->animation().GotoAndStopByFrame(animationName, frame);
}

void DBAnimation::ChangeSkin(const std::string& slotName, int index) {
  // A slot name the armature doesn't know is ignored.
  if (auto* uac = m_UAC.get())
    if (engine::Slot* slot = uac->armature()->GetSlot(slotName)) slot->SetDisplayIndex(index);
}

void DBAnimation::ChangeSkin(const std::string&, const std::string&) {}

bool DBAnimation::IsPlaying() const {
  auto* uac = m_UAC.get();
  return uac && uac->animation().isPlaying();
}

void DBAnimation::OnDestroy() {
  m_Bct = nullptr;
  // With this reference empty, later play, jump and skin calls do nothing and IsPlaying answers
  // false.
  m_UAC = nullptr;
  onCompleted.RemoveAllListeners();
  loopCompleted.RemoveAllListeners();
}

}  // namespace Rindle::Other
