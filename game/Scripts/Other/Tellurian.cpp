/*
 * Scrolls two child strips from a coroutine that counts a timer down by frame time. Tap refills
 * the timer and replaces the routine, so two never move the strips at once. Destroying stops the
 * routine and empties the timer.
 */
#include "Scripts/Other/Tellurian.h"

#include "Scripts/Tools/IEnumeratorCenter.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace Rindle::Other {

Tellurian::Tellurian(Component::BaseComponent* componet) : m_Componet(componet) {}

void Tellurian::Wire() {
  Component::BaseComponent* cpt = m_Componet.get();
  if (!cpt) return;
  engine::Transform* t = cpt->transform();
  m_Transform = engine::Ref<engine::Transform>(t);
  // The counts guard the indexes; a strip that is absent stays null and is skipped when moving.
  if (t->childCount() > 1) m_Child1 = engine::Ref<engine::Transform>(t->GetChild(1));
  if (t->childCount() > 2) m_Child2 = engine::Ref<engine::Transform>(t->GetChild(2));
  Listen(cpt->onTouchUp, "Tap", [this](Manager::VTouchInfo*) { Tap(); });
  DisposeOnDestroy(cpt);
}

void Tellurian::Tap() {
  timer = STARTTIME;
  ToolsByTovik::IEnumeratorCenter::StopCoroutineTask(move);
  move = ToolsByTovik::IEnumeratorCenter::StartCoroutineTask(Move());
}

engine::Coroutine Tellurian::Move() {
  // The routine runs on the shared host; it holds the globe only weakly and ends with it.
  std::weak_ptr<Prop> weak = weak_from_this();
  while (true) {
    auto self = weak.lock();
    if (!self || disposedValue || timer <= 0) co_return;
    Move(m_Child1.get());
    Move(m_Child2.get());
    timer -= engine::Time::deltaTime();
    // The strong reference is dropped before the wait, or the suspended routine would keep the
    // globe alive.
    self.reset();
    co_await engine::NextFrame{};
  }
}

void Tellurian::Move(engine::Transform* strip) {
  if (!strip) return;
  strip->Translate(engine::Vector3{-1, 0, 0} * (TELLURIAN_MOVE_SPEED * engine::Time::deltaTime()));
  engine::Vector3 p = strip->localPosition();
  // A strip that steps to -3.21 is set to 5.744 in the same frame; its y and z stay.
  if (p.x <= LEFTMOST) {
    p.x = RIGHTMOST;
    strip->SetLocalPosition(p);
  }
}

void Tellurian::OnDestroy() {
  if (Component::BaseComponent* cpt = m_Componet.get()) Unlisten(cpt->onTouchUp, "Tap");
  // A spin still under way must not outlive the globe.
  ToolsByTovik::IEnumeratorCenter::StopCoroutineTask(move);
  move = engine::Coroutine();
  timer = 0;
}

}  // namespace Rindle::Other
