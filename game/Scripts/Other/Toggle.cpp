#include "Scripts/Other/Toggle.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Transform.h"
#include "engine/tween/DOTween.h"

namespace Rindle::Other {

Toggle::Toggle(Component::BaseComponent* cpt) : target(cpt) {}

void Toggle::Wire() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  startPos = cpt->LocalPosition();
  // The stored rest height puts back a tool that was left bobbing. A tool stored anywhere else
  // was put there (carried, or sent home) since: it rests where it is.
  const float stored = Value<float>(cpt->jObject, "spos", startPos.y);
  const float lift = startPos.y - stored;
  if (Has(cpt->jObject, "spos") && lift >= -1e-4f && lift <= std::max(offset.y, kMaxBob) + 1e-4f) {
    startPos.y = stored;
    cpt->SetLocalPosition(startPos);
  } else {
    cpt->jObject["spos"] = OtherExpand::FloatToJson(startPos.y);
  }
  Listen(cpt->onTouchMove, "Carried", [this](Manager::VTouchInfo*) { Carried(); });
  // After a carry the tool rests where the drop placed it, chosen or not.
  Listen(cpt->onTouchUp, "Dropped", [this](Manager::VTouchInfo*) {
    if (m_pendingBob || m_moved) BobWhenPlaced();
  });
  DisposeOnDestroy(cpt);
  _active = Value<bool>(cpt->jObject, "toggle");
  cpt->SaveData();
}

void Toggle::SetIsActive(bool value) {
  _active = value;
  m_pendingBob = false;
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  if (value) {
    if (m_moved) return BobWhenPlaced();
    Bob();
  } else if (m_moved) {
    TakeRestHere();
  } else {
    cpt->SetMoveTween(engine::Tween());
    m_bob = engine::Tween();
    cpt->SetLocalPosition(startPos);
  }
}

void Toggle::Bob() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  m_bob = engine::DOLocalMoveY(cpt->transform(), startPos.y + offset.y, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
  cpt->SetMoveTween(m_bob);
}

void Toggle::Carried() {
  Component::BaseComponent* cpt = target.get();
  m_moved = true;
  if (cpt && m_bob && cpt->MoveTween() == m_bob) {
    cpt->SetMoveTween(engine::Tween());
    m_bob = engine::Tween();
  }
  m_pendingBob = m_pendingBob || _active;
}

void Toggle::BobWhenPlaced() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  engine::Tween placing = cpt->MoveTween();
  if (placing && placing.IsActive() && placing != m_bob) {
    m_pendingBob = true;
    std::weak_ptr<Prop> weak = weak_from_this();
    placing.OnComplete([weak, this] {
      if (!weak.lock() || !m_pendingBob) return;
      Component::BaseComponent* c = target.get();
      if (!c) return;
      m_pendingBob = false;
      m_moved = false;
      startPos = c->LocalPosition();
      c->jObject["spos"] = OtherExpand::FloatToJson(startPos.y);
      if (_active) Bob();
    });
    return;
  }
  m_pendingBob = false;
  TakeRestHere();
  if (_active) Bob();
}

void Toggle::TakeRestHere() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  // Only the bob stops; a placement still under way after a drop runs on.
  if (m_bob && cpt->MoveTween() == m_bob) cpt->SetMoveTween(engine::Tween());
  m_bob = engine::Tween();
  if (cpt->MoveTween().IsActive()) return;  // taken when the placement has ended
  m_moved = false;
  startPos = cpt->LocalPosition();
  cpt->jObject["spos"] = OtherExpand::FloatToJson(startPos.y);
}

std::string Toggle::ToString() const {
  Component::BaseComponent* cpt = target.get();
  return std::string("Rindle.Other.Toggle") + (cpt && cpt->data ? cpt->data->name : std::string());
}

void Toggle::OnDestroy() { target = nullptr; }

}  // namespace Rindle::Other
